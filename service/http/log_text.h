// Text from outside (request paths, addresses) as it may appear in a log line:
// control characters and invalid UTF-8 are escaped, so a request cannot move the
// cursor, recolour a terminal or forge a line.
#pragma once

#include <string>
#include <string_view>

namespace vantu::http {

// C0 and C1 controls, DEL and bytes that are not UTF-8 become \xNN (\u00NN for
// C1 characters), a backslash becomes "\\"; everything else is kept.
[[nodiscard]] std::string logSafe(std::string_view text);

}  // namespace vantu::http
