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

}  // namespace vantu::ai
