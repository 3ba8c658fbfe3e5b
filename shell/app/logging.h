#pragma once
#include <filesystem>

namespace vantu::shell {

// Diagnostics go to stderr and to a rotating log file in `dir`; without a usable file, stderr only.
void initLogging(const std::filesystem::path& dir);

}  // namespace vantu::shell
