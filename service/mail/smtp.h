// Hands one complete message (headers and body, CRLF line ends) to the
// configured SMTP server.
#pragma once

#include <string>
#include <string_view>

#include "vantu/service.h"

namespace vantu::mail {

// Returns false when the server did not take it (the reason is logged).
[[nodiscard]] bool sendSmtp(const SmtpSettings& smtp, std::string_view to, std::string message);

}  // namespace vantu::mail
