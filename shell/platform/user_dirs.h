#pragma once
#include <filesystem>
#include <string>

namespace vantu::shell {

// Per-user folders of this application, named after its identifier.
[[nodiscard]] std::filesystem::path app_config_dir();  // window state
[[nodiscard]] std::filesystem::path app_data_dir();    // web view storage, service data
[[nodiscard]] std::filesystem::path app_state_dir();   // logs

// The signed-in system user's full name, else the login name.
[[nodiscard]] std::string user_display_name();

}  // namespace vantu::shell
