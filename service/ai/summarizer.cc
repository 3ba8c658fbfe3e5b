/*
 * Drafts an article insight without a model, using sentences from the non-heading blocks. The
 * sentences are scored by how often the article repeats their words and by overlap with the title.
 * The draft has a summary of the top three sentences in reading order and a few highlights located
 * by block tag, index and UTF-16 offsets. It also has questions from headings, each answered by
 * the best sentence of its section, plus title, main-point and conclusion questions. The questions
 * are phrased with the templates of the user's language, and an unknown language falls back to the
 * first entry.
 */
#include "ai/summarizer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

#include "ai/sentences.h"

namespace vantu::ai {
namespace {

constexpr std::size_t kSummarySentences = 3;
constexpr std::size_t kMaxHighlights = 5;
// One highlight per six sentences, at least one and at most kMaxHighlights.
constexpr std::size_t kSentencesPerHighlight = 6;
constexpr std::size_t kKeyQuestions = 3;
constexpr std::size_t kMoreHeadingQuestions = 3;
// Sentences with fewer words, stop words included, are down-weighted.
constexpr std::size_t kMinSentenceWords = 4;

struct Templates {
  const char* language;
  const char* heading;  // %s: the heading
  const char* title;    // %s: the title
  const char* untitled;
  const char* mainPoints;
  const char* conclusion;
};

constexpr std::array kTemplates = {
    Templates{"English", "What does the article say about “%s”?", "What is “%s” about?", "What is this article about?",
              "What are the main points?", "How does the article conclude?"},
    Templates{"Simplified Chinese", "文章关于“%s”讲了什么？", "“%s”主要讲了什么？", "这篇文章主要讲了什么？",
              "文章的要点有哪些？", "文章的结论是什么？"},
    Templates{"Japanese", "「%s」について記事は何を述べていますか？", "「%s」は何についての記事ですか？",
              "この記事は何についてですか？", "この記事の要点は何ですか？", "記事の結論は何ですか？"},
    Templates{"Korean", "‘%s’에 대해 글은 무엇을 말하나요?", "‘%s’은(는) 무엇에 관한 글인가요?",
              "이 글은 무엇에 관한 글인가요?", "글의 요점은 무엇인가요?", "글의 결론은 무엇인가요?"},
};

const Templates& templatesFor(std::string_view language) {
  for (const auto& t : kTemplates)
    if (language == t.language) return t;
  return kTemplates[0];
}

// Only the first %s is replaced, and the value goes in literally, so a "%" in a heading is not
// interpreted.
std::string fill(const char* pattern, std::string_view value) {
  std::string out = pattern;
  if (auto at = out.find("%s"); at != std::string::npos) out.replace(at, 2, value);
  return out;
}

void score(std::vector<Sentence>& sentences, std::string_view title) {
  std::map<std::string, double> frequency;
  for (const auto& s : sentences) {
    for (const auto& w : s.words)
      if (!isStopWord(w)) frequency[w] += 1;
  }
  const auto titleWords = words(title);
  const std::set<std::string> inTitle(titleWords.begin(), titleWords.end());
  for (std::size_t i = 0; i < sentences.size(); ++i) {
    auto& s = sentences[i];
    double sum = 0;
    std::size_t content = 0;
    for (const auto& w : s.words) {
      if (isStopWord(w)) continue;
      ++content;
      // Counts span the whole article. Example: content words used 3, 2 and 1 times, one of them
      // in the title, give sum = 2+1+0+1 = 4, then 4/√3 ≈ 2.31.
      sum += frequency[w] - 1;  // a word the article uses once says nothing about it
      if (inTitle.contains(w)) sum += 1;
    }
    // Density, damped so neither fragments nor run-on sentences win.
    s.score = content == 0 ? 0 : sum / std::sqrt(static_cast<double>(content));
    if (s.words.size() < kMinSentenceWords) s.score *= 0.25;
    if (i == 0) s.score *= 1.2;  // the lead usually states the subject
  }
}

// Indexes of the best `n` sentences among `candidates`, in reading order.
std::vector<std::size_t> best(const std::vector<Sentence>& sentences, std::vector<std::size_t> candidates,
                              std::size_t n) {
  // candidates is taken by value and sorted by score, ties keeping the earlier sentence. The
  // result is returned in reading order.
  std::ranges::stable_sort(candidates, [&](auto a, auto b) { return sentences[a].score > sentences[b].score; });
  if (candidates.size() > n) candidates.resize(n);
  std::ranges::sort(candidates);
  return candidates;
}

std::string joined(const std::vector<Sentence>& sentences, const std::vector<std::size_t>& picked,
                   const char* separator) {
  std::string out;
  for (auto i : picked) {
    if (!out.empty()) out += separator;
    out += sentences[i].text;
  }
  return out;
}

}  // namespace

bool isInsightLanguage(std::string_view language) {
  return std::ranges::any_of(kTemplates, [&](const Templates& t) { return language == t.language; });
}

InsightDraft draftInsight(const std::vector<TextBlock>& blocks, std::string_view title, std::string_view language) {
  const auto& t = templatesFor(language);
  std::vector<Sentence> sentences;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    if (blocks[b].headingLevel == 0) splitSentences(blocks[b].text, b, sentences);
  }
  score(sentences, title);
  InsightDraft draft;
  // With no sentences the draft has no summary or highlights, which the insight worker records as
  // failed.
  if (sentences.empty()) return draft;

  std::vector<std::size_t> all(sentences.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  const auto summary = best(sentences, all, kSummarySentences);
  draft.summary = joined(sentences, summary, " ");

  // 20 sentences give 3 highlights, 5 give 0 raised to 1, and 60 give 10 capped at 5.
  const auto highlightCount = std::clamp<std::size_t>(sentences.size() / kSentencesPerHighlight, 1, kMaxHighlights);
  for (auto i : best(sentences, all, highlightCount)) {
    const auto& s = sentences[i];
    const auto& block = blocks[s.block];
    const auto before = std::string_view(block.text).substr(0, s.begin);
    const auto inside = std::string_view(block.text).substr(s.begin, s.end - s.begin);
    // s.begin and s.end are byte offsets into the raw block text, converted to UTF-16 units. The
    // range therefore spans the uncollapsed text while the stored text is collapsed.
    draft.highlights.push_back(
        {block.tag, block.index, utf16Length(before), utf16Length(before) + utf16Length(inside), s.text});
  }

  // A heading's question is answered by the best sentence of its section.
  std::vector<QuestionAnswer> headingQuestions;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const int level = blocks[b].headingLevel;
    const auto heading = collapseSpace(blocks[b].text);
    // A heading that repeats the title gets no question.
    if (level == 0 || heading.empty() || heading == collapseSpace(title)) continue;
    std::vector<std::size_t> section;
    // A section runs until the next heading of the same or a higher rank. With H2 at block 3, H3
    // at 5 and H2 at 8, the H2 takes sentences of blocks 4 to 7.
    for (std::size_t i = 0; i < sentences.size(); ++i) {
      const auto sb = sentences[i].block;
      if (sb <= b) continue;
      bool ended = false;
      for (std::size_t k = b + 1; k < sb; ++k)
        ended = ended || (blocks[k].headingLevel > 0 && blocks[k].headingLevel <= level);
      if (!ended) section.push_back(i);
    }
    if (section.empty()) continue;
    headingQuestions.push_back({fill(t.heading, heading), joined(sentences, best(sentences, section, 1), "")});
  }
  // The first three heading questions are key ones and the next three go to moreQas; the rest are
  // dropped.
  for (std::size_t i = 0; i < headingQuestions.size(); ++i) {
    if (i < kKeyQuestions)
      draft.qas.push_back(headingQuestions[i]);
    else if (i < kKeyQuestions + kMoreHeadingQuestions)
      draft.moreQas.push_back(headingQuestions[i]);
  }
  if (draft.qas.empty()) {
    const auto name = collapseSpace(title);
    // summary is non-empty here because sentences is, so front() exists.
    draft.qas.push_back({name.empty() ? t.untitled : fill(t.title, name), sentences[summary.front()].text});
  }
  // The main points use two sentences more than the summary, one per line.
  draft.moreQas.push_back({t.mainPoints, joined(sentences, best(sentences, all, kSummarySentences + 2), "\n")});
  std::vector<std::size_t> closing;
  for (std::size_t i = 0; i < sentences.size(); ++i) {
    // Keeps sentences from the last sentence's block and the block before it. For a last block of
    // 9, blocks 8 and 9 qualify. Adding to both sides avoids unsigned underflow when that block is
    // 0.
    if (sentences[i].block + 2 >= sentences.back().block + 1) closing.push_back(i);
  }
  draft.moreQas.push_back({t.conclusion, joined(sentences, best(sentences, closing, 1), "")});
  return draft;
}

}  // namespace vantu::ai
