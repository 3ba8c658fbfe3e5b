/*
 * Wraps cpp-httplib's internal percent-encoding helpers, copying each view into the std::string
 * they take, and checks Host header text by its length and by a set of refused characters.
 */
#include "http/url_text.h"

#include <httplib.h>

namespace vantu::http {

std::string encodeQueryParam(std::string_view value) { return httplib::detail::encode_query_param(std::string(value)); }

std::string decodeUrl(std::string_view text, bool plusIsSpace) {
  return httplib::detail::decode_url(std::string(text), plusIsSpace);
}

void parseQueryText(std::string_view text, std::multimap<std::string, std::string>& values) {
  httplib::detail::parse_query_text(std::string(text), values);
}

bool plainHost(std::string_view host) {
  // Example: "example.org:8080" passes, while "user@host", "host/x" and an empty text fail.
  return !host.empty() && host.size() <= 255 && host.find_first_of("/\\@?# \t") == std::string_view::npos;
}

}  // namespace vantu::http
