/*
 * Splits a multipart/form-data body held in memory into httplib parts. parseMultipart takes the
 * boundary from the content type with headerParam and walks the body delimiter by delimiter. It
 * hands each part's header block to readPartHeaders for its name, file name and type, and copies
 * the bytes up to the next CRLF-plus-delimiter as the content. Any break in that structure returns
 * nullopt rather than a partial list.
 */
#include "http/multipart.h"

#include "text/ascii.h"

namespace vantu::http {
namespace {

constexpr std::string_view kCrlf = "\r\n";

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The value of `name` among the "; name=value" parameters of a header value; quotes removed.
std::optional<std::string> headerParam(std::string_view value, std::string_view name) {
  std::size_t at = 0;
  // Only text after a ';' is searched, so the leading value such as form-data is never taken as a
  // parameter. Names are compared whole, so "name" does not match "filename", and `name` must be
  // lower case because only the parameter's name is lowered.
  while ((at = value.find(';', at)) != std::string_view::npos) {
    ++at;
    std::string_view rest = trim(value.substr(at));
    const auto equals = rest.find('=');
    if (equals == std::string_view::npos) continue;
    if (ascii::lower(trim(rest.substr(0, equals))) != name) continue;
    rest = trim(rest.substr(equals + 1));
    if (rest.starts_with('"')) {
      std::string out;
      for (std::size_t i = 1; i < rest.size(); ++i) {
        // Inside quotes a backslash keeps the next character literally, so "a\"b" yields a"b; a
        // quote that is never closed gives nullopt.
        if (rest[i] == '\\' && i + 1 < rest.size()) {
          out += rest[++i];
        } else if (rest[i] == '"') {
          return out;
        } else {
          out += rest[i];
        }
      }
      return std::nullopt;
    }
    return std::string(rest.substr(0, rest.find(';')));
  }
  return std::nullopt;
}

// Reads a part's headers into `part`; false when one is malformed.
bool readPartHeaders(std::string_view headers, httplib::MultipartFormData& part) {
  bool named = false;
  while (!headers.empty()) {
    const auto end = headers.find(kCrlf);
    const std::string_view line = headers.substr(0, end);
    headers = end == std::string_view::npos ? std::string_view() : headers.substr(end + kCrlf.size());
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string field = ascii::lower(trim(line.substr(0, colon)));
    const std::string_view value = trim(line.substr(colon + 1));
    if (field == "content-disposition") {
      // A disposition other than form-data, or one without a name, fails the whole body.
      if (!ascii::lower(value).starts_with("form-data")) return false;
      auto name = headerParam(value, "name");
      if (!name) return false;
      part.name = std::move(*name);
      part.filename = headerParam(value, "filename").value_or("");
      named = true;
    } else if (field == "content-type") {
      part.content_type = std::string(value);
    }
  }
  // Other headers are ignored, but the part counts only if a named Content-Disposition was read; a
  // repeated one overrides the earlier.
  return named;
}

}  // namespace

std::optional<std::vector<httplib::MultipartFormData>> parseMultipart(std::string_view contentType,
                                                                      std::string_view body) {
  if (!ascii::lower(contentType).starts_with("multipart/form-data")) return std::nullopt;
  const auto boundary = headerParam(contentType, "boundary");
  if (!boundary || boundary->empty() || boundary->size() > 200) return std::nullopt;
  const std::string delimiter = "--" + *boundary;
  const std::string separator = std::string(kCrlf) + delimiter;

  // Text before the first delimiter is a preamble and ignored.
  auto at = body.starts_with(delimiter) ? 0 : body.find(separator);
  if (at == std::string_view::npos) return std::nullopt;
  // at now points just past the first delimiter, where either "--" or a CRLF must follow.
  at += body.starts_with(delimiter) ? delimiter.size() : separator.size();

  std::vector<httplib::MultipartFormData> parts;
  for (;;) {
    const std::string_view rest = body.substr(at);
    if (rest.starts_with("--")) return parts;  // the closing delimiter
    if (!rest.starts_with(kCrlf)) return std::nullopt;
    at += kCrlf.size();
    // The part's headers end at the first blank line, and its content starts four bytes later.
    const auto headersEnd = body.find("\r\n\r\n", at);
    if (headersEnd == std::string_view::npos) return std::nullopt;
    httplib::MultipartFormData part;
    if (!readPartHeaders(body.substr(at, headersEnd - at), part)) return std::nullopt;
    const auto contentStart = headersEnd + 4;
    // Content ends where a CRLF and the delimiter next appear, and that CRLF is not part of the
    // content. With boundary x, "--x\r\nContent-Disposition: form-data;
    // name=\"a\"\r\n\r\nhi\r\n--x--" gives one part a holding hi.
    const auto contentEnd = body.find(separator, contentStart);
    if (contentEnd == std::string_view::npos) return std::nullopt;
    part.content = std::string(body.substr(contentStart, contentEnd - contentStart));
    parts.push_back(std::move(part));
    at = contentEnd + separator.size();
  }
}

}  // namespace vantu::http
