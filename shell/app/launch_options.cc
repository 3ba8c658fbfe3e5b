#include "app/launch_options.h"

#include <regex>
#include <string_view>

namespace vantu::shell {
namespace {

// The page talks to this origin with the session token, so accept only a bare http(s) origin.
bool is_origin(const std::string& s) {
  static const std::regex origin(R"(^https?://[A-Za-z0-9.\-]+(:[0-9]{1,5})?$|^https?://\[[0-9A-Fa-f:]+\](:[0-9]{1,5})?$)");
  return std::regex_match(s, origin);
}

}  // namespace

std::expected<LaunchOptions, std::string> parse_launch_options(std::span<char* const> args,
                                                               const char* service_origin_env) {
  LaunchOptions options;
  if (service_origin_env && *service_origin_env) options.service_origin = service_origin_env;
  for (std::string_view arg : args) {
    if (arg == "--automation") {
      options.automation = true;
    } else if (arg == "--dev") {
      options.dev_server = true;
    } else if (arg.starts_with("--service-origin=")) {
      options.service_origin = std::string(arg.substr(arg.find('=') + 1));
    } else if (arg.starts_with("--")) {
      return std::unexpected("unknown option " + std::string(arg));
    } else if (!options.link) {
      options.link = std::string(arg);
    }
  }
  if (options.service_origin && !is_origin(*options.service_origin))
    return std::unexpected("the service origin must look like http://host:port, got " + *options.service_origin);
  return options;
}

}  // namespace vantu::shell
