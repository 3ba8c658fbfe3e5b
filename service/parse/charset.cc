/*
 * Converts fetched page bytes to UTF-8 with ICU. toUtf8 chooses the source encoding in this order:
 * a UTF-8 byte order mark, the Content-Type charset parameter, a UTF-16 byte order mark, then a
 * <meta> charset in the first 8 KiB. It passes each name through canonical. When nothing is
 * declared and the bytes are not valid UTF-8, ICU's detector guesses. If conversion fails, a
 * detected name other than the chosen one is tried once.
 */
#include "parse/charset.h"

#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>

#include <algorithm>
#include <memory>

#include "text/ascii.h"

namespace vantu::parse {
namespace {

// Finds key ignoring case and reads the token after it, skipping spaces, '=' and quotes. For
// example, text/html; Charset="UTF-8" gives utf-8.
std::string valueAfter(std::string_view text, std::string_view key) {
  const std::string low = ascii::lower(text);
  const auto at = low.find(key);
  if (at == std::string::npos) return "";
  std::size_t i = at + key.size();
  while (i < text.size() && (text[i] == ' ' || text[i] == '=' || text[i] == '"' || text[i] == '\'')) ++i;
  std::size_t end = i;
  while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '-' ||
                               text[end] == '_' || text[end] == '.' || text[end] == ':')) {
    ++end;
  }
  return ascii::lower(text.substr(i, end - i));
}

// <meta charset="…"> or <meta http-equiv="Content-Type" content="…; charset=…"> in the first bytes.
std::string metaCharset(std::string_view bytes) {
  // Each <meta ...> up to its '>' is tested in turn, and the first charset value wins. A tag cut
  // off by the 8192-byte limit ends the search.
  const std::string head = ascii::lower(bytes.substr(0, 8192));
  std::size_t at = 0;
  while ((at = head.find("<meta", at)) != std::string::npos) {
    const auto end = head.find('>', at);
    if (end == std::string::npos) break;
    const std::string_view tag(head.data() + at, end - at);
    if (auto value = valueAfter(tag, "charset"); !value.empty()) return value;
    at = end;
  }
  return "";
}

// Checks each lead byte and its count of continuation bytes. It rejects C0, C1, stray continuation
// bytes and leads above F4.
bool isValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    if (c < 0x80)
      extra = 0;
    else if ((c & 0xE0) == 0xC0 && c >= 0xC2)
      extra = 1;
    else if ((c & 0xF0) == 0xE0)
      extra = 2;
    else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
      extra = 3;
    else
      return false;
    // The length is tested by subtraction, so a sequence cut short at the end fails before reading
    // past the text.
    if (extra > text.size() - i - 1) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += extra + 1;
  }
  return true;
}

std::string detected(std::string_view bytes) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UCharsetDetector, decltype(&ucsdet_close)> detector(ucsdet_open(&status), &ucsdet_close);
  if (U_FAILURE(status)) return "";
  // Detection sees at most the first 64 KiB.
  const auto sample = bytes.substr(0, 64 * 1024);
  ucsdet_setText(detector.get(), sample.data(), static_cast<int32_t>(sample.size()), &status);
  ucsdet_enableInputFilter(detector.get(), true);  // markup is not text
  const UCharsetMatch* match = ucsdet_detect(detector.get(), &status);
  if (U_FAILURE(status) || !match) return "";
  const char* name = ucsdet_getName(match, &status);
  return U_FAILURE(status) || !name ? "" : ascii::lower(name);
}

// Names as browsers read them: the legacy Chinese sets are all read as their superset.
std::string canonical(std::string name) {
  if (name == "gb2312" || name == "gbk" || name == "x-gbk" || name == "gb_2312-80" || name == "cp936") return "gb18030";
  if (name == "iso-8859-1" || name == "latin1" || name == "us-ascii" || name == "ascii") return "windows-1252";
  if (name == "big5") return "big5-hkscs";
  if (name == "utf8") return "utf-8";
  return name;
}

std::optional<std::string> convert(std::string_view bytes, const std::string& from) {
  UErrorCode status = U_ZERO_ERROR;
  // Worst case: each byte becomes one three-byte character.
  std::string out(bytes.size() * 3 + 16, '\0');
  const int32_t length = ucnv_convert("UTF-8", from.c_str(), out.data(), static_cast<int32_t>(out.size()), bytes.data(),
                                      static_cast<int32_t>(bytes.size()), &status);
  // An unknown converter name or a failed conversion gives nullopt.
  if (U_FAILURE(status)) return std::nullopt;
  // ucnv_convert returns the length written, excluding the terminator.
  out.resize(static_cast<std::size_t>(length));
  return out;
}

}  // namespace

std::string charsetParameter(std::string_view contentType) { return valueAfter(contentType, "charset"); }

std::optional<std::string> toUtf8(std::string_view bytes, std::string_view contentType) {
  // Inputs above a third of the int32_t maximum are refused, because convert passes sizes as
  // int32_t.
  if (bytes.size() > 0x7FFFFFFF / 3) return std::nullopt;
  // A UTF-8 byte order mark overrides any declared charset; the three bytes are dropped and the
  // rest is returned unchecked.
  if (bytes.starts_with("\xEF\xBB\xBF")) return std::string(bytes.substr(3));
  std::string name = charsetParameter(contentType);
  // A UTF-16 byte order mark counts only when the header names no charset.
  if (name.empty() && (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))) name = "utf-16";
  if (name.empty()) name = metaCharset(bytes);
  name = canonical(name);
  if (name.empty() || name == "utf-8") {
    if (isValidUtf8(bytes)) return std::string(bytes);
    // Declared UTF-8 (or nothing) but not valid: what the bytes look like.
    if (name.empty()) name = canonical(detected(bytes));
    // When detection fails too, the bytes are converted as UTF-8.
    if (name.empty()) name = "utf-8";
  }
  auto converted = convert(bytes, name);
  if (!converted) {
    // An unknown declared name: detection is the last resort.
    const std::string guess = canonical(detected(bytes));
    if (!guess.empty() && guess != name) converted = convert(bytes, guess);
  }
  return converted;
}

}  // namespace vantu::parse
