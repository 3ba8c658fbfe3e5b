/*
 * Turns the command-line arguments and the service-origin environment value into LaunchOptions,
 * refusing unknown flags and any service origin that is not a bare http(s) origin.
 */
#include "app/launch_options.h"

#include <string_view>

#include "app/library_choice.h"

namespace vantu::shell {

std::expected<LaunchOptions, std::string> parseLaunchOptions(std::span<char* const> args,
                                                             const char* serviceOriginEnv) {
  LaunchOptions options;
  // The environment value is only a default: a later --service-origin= argument replaces it, and
  // an empty variable counts as unset.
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
  // Checked after the loop, so the rule holds whichever source supplied the origin.
  if (options.serviceOrigin && !isServiceOrigin(*options.serviceOrigin))
    return std::unexpected("the service origin must look like http://host:port, got " + *options.serviceOrigin);
  return options;
}

}  // namespace vantu::shell
