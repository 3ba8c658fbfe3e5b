/*
 * Frames text as one server-sent event: an optional event line, one data line per line of the
 * text, then a blank line.
 */
#include "http/event_stream.h"

namespace vantu::http {

std::string eventText(std::string_view data, std::string_view event) {
  std::string out;
  if (!event.empty()) out.append("event: ").append(event).append("\n");
  std::size_t begin = 0;
  while (true) {
    const auto end = data.find_first_of("\r\n", begin);
    out.append("data: ").append(data.substr(begin, end - begin)).append("\n");
    if (end == std::string_view::npos) break;
    // A CRLF pair counts as one break, so "a\r\nb" gives two data lines, not three.
    begin = end + (data.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  out += "\n";
  return out;
}

}  // namespace vantu::http
