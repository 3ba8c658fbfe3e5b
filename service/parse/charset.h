// Page bytes as UTF-8: the charset named by the Content-Type header, else a
// byte-order mark, else the page's <meta>, else valid UTF-8, else detection;
// legacy encodings (GBK/GB18030, Big5, Shift_JIS, windows-125x, ...) converted.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantu::parse {

// The `charset` parameter of a Content-Type value, lower case; empty when absent.
[[nodiscard]] std::string charsetParameter(std::string_view contentType);
// nullopt when the named or detected encoding is unknown to the converter.
[[nodiscard]] std::optional<std::string> toUtf8(std::string_view bytes, std::string_view contentType = "");

}  // namespace vantu::parse
