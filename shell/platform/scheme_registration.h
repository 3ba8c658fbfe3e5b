#pragma once
#include <expected>
#include <filesystem>
#include <string>

namespace vantu::shell {

// Makes this executable the current user's handler of vantu: links. Rewritten at every start so
// the registration follows the executable when it moves.
[[nodiscard]] std::expected<void, std::string> registerUrlScheme(const std::filesystem::path& executable);

// The running executable's full path.
[[nodiscard]] std::filesystem::path runningExecutable();

}  // namespace vantu::shell
