#pragma once
#include <expected>
#include <string>
#include <string_view>

namespace vantu::shell {

// True for the only targets the host hands to the system: mailto:, tel: and http(s) addresses.
[[nodiscard]] bool isOpenableUrl(std::string_view url);

// Opens the URL with the user's default handler; refuses anything isOpenableUrl rejects.
[[nodiscard]] std::expected<void, std::string> openWithSystem(std::string_view url);

}  // namespace vantu::shell
