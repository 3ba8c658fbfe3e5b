// Sending and checking verification codes, shared by sign-in and account changes.
#pragma once

#include <string>

#include "api/backend.h"
#include "store/codes.h"

namespace vantu::api {

// Draws a code, records its hash and hands it to the code sender.
[[nodiscard]] http::Outcome sendCode(Backend& backend, const std::string& target, store::CodePurpose purpose);
// True when `code` is the live code; `consume` uses it up.
[[nodiscard]] bool codeMatches(Backend& backend, const std::string& target, store::CodePurpose purpose,
                               const std::string& code, bool consume);

}  // namespace vantu::api
