#include "app/launch_options.h"

#include <regex>
#include <string_view>

namespace vantu::shell {
namespace {

// The page talks to this origin with the session token, so accept only a bare http(s) origin.
bool isOrigin(const std::string& s) {
  static const std::regex kOrigin(
      R"(^https?://[A-Za-z0-9.\-]+(:[0-9]{1,5})?$|^https?://\[[0-9A-Fa-f:]+\](:[0-9]{1,5})?$)");
  return std::regex_match(s, kOrigin);
}

}  // namespace

std::expected<LaunchOptions, std::string> parseLaunchOptions(std::span<char* const> args,
                                                             const char* serviceOriginEnv) {
  LaunchOptions options;
  if (serviceOriginEnv && *serviceOriginEnv) options.serviceOrigin = serviceOriginEnv;
  for (std::string_view arg : args) {
    if (arg == "--automation") {
      options.automation = true;
    } else if (arg == "--dev") {
      options.devServer = true;
    } else if (arg.starts_with("--service-origin=")) {
      options.serviceOrigin = std::string(arg.substr(arg.find('=') + 1));
    } else if (arg.starts_with("--")) {
      return std::unexpected("unknown option " + std::string(arg));
    } else if (!options.link) {
      options.link = std::string(arg);
    }
  }
  if (options.serviceOrigin && !isOrigin(*options.serviceOrigin))
    return std::unexpected("the service origin must look like http://host:port, got " + *options.serviceOrigin);
  return options;
}

}  // namespace vantu::shell
