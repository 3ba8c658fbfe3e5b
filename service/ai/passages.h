// The sentences of a text most relevant to a question, ranked by BM25 over the
// text's own sentences (each sentence is a document), so an answer can quote
// the text instead of making anything up.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ai/article_text.h"

namespace vantu::ai {

struct Passage {
  std::size_t paragraph = 0;  // 1-based, among the blocks that are not headings
  std::string text;
  double score = 0;
};

// At most `limit` passages that share a word with the question, in reading order.
[[nodiscard]] std::vector<Passage> rankPassages(const std::vector<TextBlock>& blocks, std::string_view question,
                                                std::size_t limit);
// The first `limit` sentences of the text, for a request that names no word of it
// ("Explain", "Summarize", "Translate to English"): the text's opening is what it is about.
[[nodiscard]] std::vector<Passage> leadingPassages(const std::vector<TextBlock>& blocks, std::size_t limit);

}  // namespace vantu::ai
