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

std::string take_error(GError* error) {
  std::string message = error ? error->message : "unknown error";
  g_clear_error(&error);
  return message;
}

std::expected<void, std::string> write_icon(const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  GdkPixbuf* icon = draw_app_icon(32);
  GError* error = nullptr;
  bool ok = gdk_pixbuf_save(icon, path.c_str(), "png", &error, nullptr);
  g_object_unref(icon);
  if (!ok) return std::unexpected("cannot write the icon: " + take_error(error));
  return {};
}

std::expected<void, std::string> set_default_handler(const std::string& desktop_id) {
  fs::path list = fs::path(g_get_user_config_dir()) / "mimeapps.list";
  std::error_code ec;
  fs::create_directories(list.parent_path(), ec);
  GKeyFile* file = g_key_file_new();
  GError* error = nullptr;
  // Keep every other association the user has; a missing file just starts empty.
  if (!g_key_file_load_from_file(file, list.c_str(), G_KEY_FILE_KEEP_COMMENTS, &error) &&
      !g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT)) {
    g_key_file_free(file);
    return std::unexpected("cannot read " + list.string() + ": " + take_error(error));
  }
  g_clear_error(&error);
  g_key_file_set_string(file, "Default Applications", "x-scheme-handler/vantu", desktop_id.c_str());
  g_key_file_set_string(file, "Added Associations", "x-scheme-handler/vantu", (desktop_id + ";").c_str());
  bool ok = g_key_file_save_to_file(file, list.c_str(), &error);
  g_key_file_free(file);
  if (!ok) return std::unexpected("cannot write " + list.string() + ": " + take_error(error));
  return {};
}

}  // namespace

fs::path running_executable() {
  std::error_code ec;
  auto path = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : path;
}

std::expected<void, std::string> register_url_scheme(const fs::path& executable) {
  const fs::path data = g_get_user_data_dir();
  const std::string desktop_id = std::string(identity::kIdentifier) + ".desktop";
  const fs::path icon = data / "icons" / "hicolor" / "32x32" / "apps" / (std::string(identity::kIdentifier) + ".png");
  if (auto written = write_icon(icon); !written) return written;

  const fs::path entry = data / "applications" / desktop_id;
  std::error_code ec;
  fs::create_directories(entry.parent_path(), ec);
  GError* error = nullptr;
  std::string text = desktop_entry_text(executable, icon);
  if (!g_file_set_contents(entry.c_str(), text.c_str(), static_cast<gssize>(text.size()), &error))
    return std::unexpected("cannot write " + entry.string() + ": " + take_error(error));
  return set_default_handler(desktop_id);
}

}  // namespace vantu::shell
