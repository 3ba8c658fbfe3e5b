// Captcha stand-in: the loader script the sign-in page loads, the ticket it obtains, and the
// check the code routes run on the ticket.
#pragma once

#include <optional>

#include "api/backend.h"

namespace vantu::api {

void registerCaptcha(http::Router& router, http::Server& server, Backend& backend);
// Reads `ticket` and `randstr` and uses the ticket up; the failure to answer when they do not
// come from a passed captcha.
[[nodiscard]] std::optional<http::Failure> checkCaptcha(Backend& backend, http::Params& params);

}  // namespace vantu::api
