/*
 * Opens permitted URLs with the desktop's default handler through GIO, refusing any URL that
 * isOpenableUrl rejects and returning GIO's error message on failure.
 */
#include <gio/gio.h>

#include <string>

#include "platform/system_opener.h"

namespace vantu::shell {

std::expected<void, std::string> openWithSystem(std::string_view url) {
  if (!isOpenableUrl(url)) return std::unexpected("refused to open a link of this kind");
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(std::string(url).c_str(), nullptr, &error)) {
    std::string message = error ? error->message : "no handler";
    g_clear_error(&error);
    return std::unexpected(message);
  }
  return {};
}

}  // namespace vantu::shell
