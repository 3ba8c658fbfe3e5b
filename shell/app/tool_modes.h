#pragma once
#include <optional>
#include <span>

namespace vantu::shell {

// Runs the program's non-window modes and returns their exit code, or nothing for a normal start:
//   --version                                print the version
//   --verify-update FILE SIGNATURE KEY       check a release (both texts as in the manifest)
//   --finish-update PID                      after an update: start the new version once PID ends
[[nodiscard]] std::optional<int> runToolMode(std::span<char* const> args);

}  // namespace vantu::shell
