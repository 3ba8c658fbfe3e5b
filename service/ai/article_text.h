// The text blocks of an article as the reader's highlighter addresses them:
// each block is an element named by its tag and its index among the elements
// of that tag under the article root, with text offsets in UTF-16 code units
// (what the page's strings count).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantu::ai {

struct TextBlock {
  std::string tag;         // upper case, as the document reports it
  std::int64_t index = 0;  // among the elements of `tag`; -2 for the article root itself
  std::string text;        // all text nodes below it, in document order, unchanged
  int headingLevel = 0;    // 1-6 for H1-H6, else 0
};

// Headings and innermost text blocks (paragraphs, list items, quotes, ...) in
// reading order. Content without such blocks is one block: the root (-2).
[[nodiscard]] std::vector<TextBlock> articleBlocks(std::string_view html);
// Length of UTF-8 text in UTF-16 code units.
[[nodiscard]] std::int64_t utf16Length(std::string_view utf8);

}  // namespace vantu::ai
