// Server-sent event framing for streamed replies.
#pragma once

#include <string>
#include <string_view>

namespace vantu::http {

// One event carrying `data`; a line break in it becomes a further "data:" line.
[[nodiscard]] std::string eventText(std::string_view data, std::string_view event = {});

}  // namespace vantu::http
