#pragma once
#include <map>
#include <string>
#include <string_view>

// Percent-encoding of query and form texts. The one place that reaches into cpp-httplib's
// internals for it, so a change of HTTP library touches nothing else.
namespace vantu::http {

// One query value, percent-encoded for a URL.
[[nodiscard]] std::string encodeQueryParam(std::string_view value);

// Percent-decodes a URL part; with `plusIsSpace` a "+" stands for a blank (form bodies).
[[nodiscard]] std::string decodeUrl(std::string_view text, bool plusIsSpace);

// Whether a Host header names the service as a client reached it (no path, user or query part).
[[nodiscard]] bool plainHost(std::string_view host);

// Adds the "name=value&…" pairs of a query text or urlencoded form body to `values`.
void parseQueryText(std::string_view text, std::multimap<std::string, std::string>& values);

}  // namespace vantu::http
