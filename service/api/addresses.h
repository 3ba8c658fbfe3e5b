// E-mail addresses and mobile numbers as accounts are keyed by them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "http/params.h"

namespace vantu::api {

struct Address {
  std::string value;  // e-mail addresses in lower case
  bool isMobile = false;
};

// A mobile number is 11 characters starting with "1"; anything else is read as e-mail.
[[nodiscard]] std::optional<Address> parseAddress(std::string_view text);
// The `email` or `mobile` parameter, whichever is present; nullopt (and a
// rejection) when neither is usable.
[[nodiscard]] std::optional<Address> addressParam(http::Params& params);

}  // namespace vantu::api
