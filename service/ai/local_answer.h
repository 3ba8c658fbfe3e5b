// The local answer to a question: the passages of the text that answer it, quoted
// and numbered with the paragraph they stand in. Nothing is written that the text
// does not say.
#pragma once

#include <string>
#include <vector>

#include "ai/passages.h"

namespace vantu::ai {

// How many passages an answer quotes.
inline constexpr std::size_t kAnswerPassages = 3;

// The answer in the pieces it is streamed in, one per passage.
[[nodiscard]] std::vector<std::string> localAnswer(const std::vector<Passage>& passages);

}  // namespace vantu::ai
