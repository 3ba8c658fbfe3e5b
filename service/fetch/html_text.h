// Text out of HTML, for the full-text index and for page titles.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantu::fetch {

// The visible text of an HTML fragment (plain text passes through unchanged),
// words separated by single spaces. Scripts and styles are dropped.
[[nodiscard]] std::string htmlToText(std::string_view html);
// The document's <title>, whitespace collapsed; nullopt when missing or blank.
[[nodiscard]] std::optional<std::string> pageTitle(std::string_view html);

}  // namespace vantu::fetch
