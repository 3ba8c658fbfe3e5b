/*
 * Escapes text for a log line by walking it one UTF-8 code point at a time with ICU's U8_NEXT. The
 * bytes of each valid, non-control character are copied unchanged.
 */
#include "http/log_text.h"

#include <cstdint>
#include <cstdio>

#include <unicode/utf8.h>

namespace vantu::http {
namespace {

void appendEscape(std::string& out, const char* form, unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, form, value);
  out += text;
}

}  // namespace

std::string logSafe(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t i = 0;
  while (i < length) {
    const std::int32_t start = i;
    UChar32 c = 0;
    // U8_NEXT reads one code point at i and moves i past its bytes, at least one even when they
    // are ill-formed, so the loop always ends.
    U8_NEXT(bytes, i, length, c);
    if (c < 0) {
      // Invalid: escape the bytes U8_NEXT consumed, one by one.
      for (std::int32_t b = start; b < i; ++b) appendEscape(out, "\\x%02X", bytes[b]);
    } else if (c < 0x20 || c == 0x7f) {
      appendEscape(out, "\\x%02X", static_cast<unsigned>(c));
    } else if (c >= 0x80 && c < 0xa0) {
      appendEscape(out, "\\u%04X", static_cast<unsigned>(c));
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out.append(text.substr(start, i - start));
    }
  }
  return out;
}

}  // namespace vantu::http
