/*
 * Formats each passage as a quoted, numbered piece with its paragraph. For example, the second
 * passage in paragraph 4 gives "\n\n[2] “text” (¶ 4)".
 */
#include "ai/local_answer.h"

namespace vantu::ai {

std::vector<std::string> localAnswer(const std::vector<Passage>& passages) {
  std::vector<std::string> pieces;
  for (std::size_t i = 0; i < passages.size(); ++i) {
    pieces.push_back((i == 0 ? "" : "\n\n") + ("[" + std::to_string(i + 1) + "] “") + passages[i].text + "” (¶ " +
                     std::to_string(passages[i].paragraph) + ")");
  }
  return pieces;
}

}  // namespace vantu::ai
