#pragma once
#include <filesystem>
#include <string>

namespace vantu::shell {

// Per-user folders of this application, named after its identifier.
[[nodiscard]] std::filesystem::path appConfigDir();  // window state
[[nodiscard]] std::filesystem::path appDataDir();    // web view storage, service data
[[nodiscard]] std::filesystem::path appStateDir();   // logs

// The signed-in system user's full name, else the login name.
[[nodiscard]] std::string userDisplayName();

}  // namespace vantu::shell
