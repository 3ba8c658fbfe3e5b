// vantu: links on Linux: a desktop entry for this executable plus the user's default handler
// for x-scheme-handler/vantu in mimeapps.list, the file xdg-open and GIO consult.
#include <gio/gio.h>
#include <glib.h>
#include <unistd.h>

#include <system_error>

#include "app/app_identity.h"
#include "platform/linux/app_icon.h"
#include "platform/linux/desktop_entry.h"
#include "platform/scheme_registration.h"

namespace vantu::shell {
namespace {

namespace fs = std::filesystem;

// Reads the message out of a GError and frees the error, so each failure path below reports and
// releases it in one call; a null error gives "unknown error".
std::string takeError(GError* error) {
  std::string message = error ? error->message : "unknown error";
  g_clear_error(&error);
  return message;
}

// Draws the 32-pixel icon and saves it as a PNG at `path`; a failure to create the folder is not
// reported itself but shows up as the save error.
std::expected<void, std::string> writeIcon(const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  GdkPixbuf* icon = drawAppIcon(32);
  GError* error = nullptr;
  bool ok = gdk_pixbuf_save(icon, path.c_str(), "png", &error, nullptr);
  g_object_unref(icon);
  if (!ok) return std::unexpected("cannot write the icon: " + takeError(error));
  return {};
}

// Points the user's mimeapps.list at `desktopId` for the scheme, loading the file through GKeyFile
// and saving it back, so other groups and keys survive the rewrite.
std::expected<void, std::string> setDefaultHandler(const std::string& desktopId) {
  fs::path list = fs::path(g_get_user_config_dir()) / "mimeapps.list";
  std::error_code ec;
  fs::create_directories(list.parent_path(), ec);
  GKeyFile* file = g_key_file_new();
  GError* error = nullptr;
  // Keep every other association the user has; a missing file just starts empty.
  if (!g_key_file_load_from_file(file, list.c_str(), G_KEY_FILE_KEEP_COMMENTS, &error) &&
      !g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT)) {
    g_key_file_free(file);
    return std::unexpected("cannot read " + list.string() + ": " + takeError(error));
  }
  g_clear_error(&error);
  g_key_file_set_string(file, "Default Applications", "x-scheme-handler/vantu", desktopId.c_str());
  // Added Associations holds a semicolon-terminated list, so the id is written as a one-element
  // list, replacing any earlier list under this key.
  g_key_file_set_string(file, "Added Associations", "x-scheme-handler/vantu", (desktopId + ";").c_str());
  bool ok = g_key_file_save_to_file(file, list.c_str(), &error);
  g_key_file_free(file);
  if (!ok) return std::unexpected("cannot write " + list.string() + ": " + takeError(error));
  return {};
}

}  // namespace

// Resolves the /proc/self/exe link; on failure it returns an empty path rather than an error.
fs::path runningExecutable() {
  std::error_code ec;
  auto path = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : path;
}

// The icon is written first so the entry's Icon= path exists, then the desktop entry, then the
// handler setting; the first failure stops the chain and is returned.
std::expected<void, std::string> registerUrlScheme(const fs::path& executable) {
  const fs::path data = g_get_user_data_dir();
  const std::string desktopId = std::string(identity::kIdentifier) + ".desktop";
  const fs::path icon = data / "icons" / "hicolor" / "32x32" / "apps" / (std::string(identity::kIdentifier) + ".png");
  if (auto written = writeIcon(icon); !written) return written;

  const fs::path entry = data / "applications" / desktopId;
  std::error_code ec;
  fs::create_directories(entry.parent_path(), ec);
  GError* error = nullptr;
  std::string text = desktopEntryText(executable, icon);
  // g_file_set_contents replaces the whole file, so each start overwrites the previous entry
  // instead of appending to it.
  if (!g_file_set_contents(entry.c_str(), text.c_str(), static_cast<gssize>(text.size()), &error))
    return std::unexpected("cannot write " + entry.string() + ": " + takeError(error));
  return setDefaultHandler(desktopId);
}

}  // namespace vantu::shell
