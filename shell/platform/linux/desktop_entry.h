#pragma once
#include <filesystem>
#include <string>

namespace vantu::shell {

// The desktop entry that makes `executable` the handler of vantu: links, with values escaped as
// the desktop entry format requires, so no path can add keys or arguments.
[[nodiscard]] std::string desktopEntryText(const std::filesystem::path& executable, const std::filesystem::path& icon);

}  // namespace vantu::shell
