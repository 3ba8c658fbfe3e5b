/*
 * Turns typed text into an account address: 11 characters starting with "1" must be all digits and
 * become a mobile number, and anything else must look like an e-mail address with a single "@" and
 * is lower-cased. addressParam takes the email parameter, falls back to mobile, and records a
 * rejection in params when neither is usable.
 */
#include "api/addresses.h"

#include <algorithm>

namespace vantu::api {

std::optional<Address> parseAddress(std::string_view text) {
  if (text.size() == 11 && text.front() == '1') {
    // Such text is not tried as e-mail afterwards, so "1380013800a" gives nullopt.
    if (text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    return Address{std::string(text), true};
  }
  const auto at = text.find('@');
  if (text.size() > 254 || at == std::string_view::npos || at == 0 || at + 1 >= text.size() ||
      text.find('@', at + 1) != std::string_view::npos ||
      text.find_first_of(" \t\r\n<>,;\"") != std::string_view::npos) {
    return std::nullopt;
  }
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return Address{std::move(lower), false};
}

std::optional<Address> addressParam(http::Params& params) {
  auto text = params.text("email", 254);
  if (!text || text->empty()) text = params.text("mobile", 20);
  if (!text || text->empty()) {
    params.reject("missing parameter email or mobile");
    return std::nullopt;
  }
  auto address = parseAddress(*text);
  if (!address) params.reject("not a valid e-mail address or mobile number");
  return address;
}

}  // namespace vantu::api
