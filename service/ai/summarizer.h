// A local, extractive insight of an article: no model, only the article's own
// sentences. Sentences are scored by how many of the article's frequent words
// they carry; the best ones make the summary and the suggested highlights,
// and the headings give the questions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ai/article_text.h"

namespace vantu::ai {

struct QuestionAnswer {
  std::string q, a;
};

// A sentence inside one block, as highlighter positions (UTF-16 offsets into the block's text).
struct Highlight {
  std::string tag;
  std::int64_t index = 0;
  std::int64_t start = 0, end = 0;
  std::string text;  // white space collapsed, as the page renders it
};

struct InsightDraft {
  std::string summary;
  std::vector<QuestionAnswer> qas;
  std::vector<QuestionAnswer> moreQas;
  std::vector<Highlight> highlights;  // in reading order
};

// Languages the questions are written in; answers are the article's sentences.
[[nodiscard]] bool isInsightLanguage(std::string_view language);
[[nodiscard]] InsightDraft draftInsight(const std::vector<TextBlock>& blocks, std::string_view title,
                                        std::string_view language);

}  // namespace vantu::ai
