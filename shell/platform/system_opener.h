#pragma once
#include <expected>
#include <string>
#include <string_view>

namespace vantu::shell {

// True for the only targets the host hands to the system: mailto:, tel: and http(s) addresses.
[[nodiscard]] bool is_openable_url(std::string_view url);

// Opens the URL with the user's default handler; refuses anything is_openable_url rejects.
[[nodiscard]] std::expected<void, std::string> open_with_system(std::string_view url);

}  // namespace vantu::shell
