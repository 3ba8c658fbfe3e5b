#pragma once
#include <expected>
#include <optional>
#include <span>
#include <string>

namespace vantu::shell {

struct LaunchOptions {
  std::optional<std::string> link;           // first argument that is not a flag, e.g. a vantu: link
  bool automation = false;                   // --automation: let WebKitWebDriver drive the window
  bool devServer = false;                    // --dev: load the interface from the development server
  std::optional<std::string> serviceOrigin;  // --service-origin=URL or VANTU_SERVICE_ORIGIN
};

// Reads the command line (without the program name). Unknown flags are errors so typos show.
[[nodiscard]] std::expected<LaunchOptions, std::string> parseLaunchOptions(std::span<char* const> args,
                                                                           const char* serviceOriginEnv);

}  // namespace vantu::shell
