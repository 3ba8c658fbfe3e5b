// Build tool: writes the desktop entry and the icon a system-wide package installs, with the same
// code the app uses for its per-user entry.
#include <cstdio>
#include <fstream>

#include "app/app_identity.h"
#include "platform/linux/app_icon.h"
#include "platform/linux/desktop_entry.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: vantu-package-files OUT_DIR INSTALLED_PROGRAM INSTALLED_ICON\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const std::string id = vantu::shell::identity::kIdentifier;
  std::ofstream(out / (id + ".desktop")) << vantu::shell::desktopEntryText(argv[2], argv[3]);

  GdkPixbuf* icon = vantu::shell::drawAppIcon(256);
  GError* error = nullptr;
  const bool saved = gdk_pixbuf_save(icon, (out / (id + ".png")).c_str(), "png", &error, nullptr);
  g_object_unref(icon);
  if (!saved) {
    std::fprintf(stderr, "cannot write the icon: %s\n", error->message);
    g_error_free(error);
    return 1;
  }
  return 0;
}
