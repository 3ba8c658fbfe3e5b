#pragma once
#include <expected>
#include <optional>
#include <span>
#include <string>

namespace vantu::shell {

struct LaunchOptions {
  std::optional<std::string> link;            // first argument that is not a flag, e.g. a vantu: link
  bool automation = false;                    // --automation: let WebKitWebDriver drive the window
  bool dev_server = false;                    // --dev: load the interface from the development server
  std::optional<std::string> service_origin;  // --service-origin=URL or VANTU_SERVICE_ORIGIN
};

// Reads the command line (without the program name). Unknown flags are errors so typos show.
[[nodiscard]] std::expected<LaunchOptions, std::string> parse_launch_options(std::span<char* const> args,
                                                                             const char* service_origin_env);

}  // namespace vantu::shell
