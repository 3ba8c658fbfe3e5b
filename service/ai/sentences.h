// Sentences and words of article text, shared by the summariser and the answer ranking.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vantu::ai {

struct Sentence {
  std::size_t block = 0;
  std::size_t begin = 0, end = 0;  // bytes in the block's text
  std::string text;                // white space collapsed
  std::vector<std::string> words;
  double score = 0;  // set by whichever ranking reads them
};

// White space runs become one space; none at either end.
[[nodiscard]] std::string collapseSpace(std::string_view text);
// Words for scoring: runs of ASCII letters and digits (lower-cased), and each
// other non-ASCII character on its own, so texts without spaces still count.
[[nodiscard]] std::vector<std::string> words(std::string_view text);
[[nodiscard]] bool isStopWord(const std::string& word);
// Appends the sentences of one block's text, split after ". ", "! ", "? " and the full-width stops.
void splitSentences(const std::string& text, std::size_t block, std::vector<Sentence>& out);

}  // namespace vantu::ai
