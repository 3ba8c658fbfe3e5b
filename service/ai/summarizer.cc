#include "ai/summarizer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

namespace vantu::ai {
namespace {

constexpr std::size_t kSummarySentences = 3;
constexpr std::size_t kMaxHighlights = 5;
constexpr std::size_t kSentencesPerHighlight = 6;
constexpr std::size_t kKeyQuestions = 3;
constexpr std::size_t kMoreHeadingQuestions = 3;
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

const std::set<std::string> kStopWords = {
    "a",    "about", "after", "all",   "also", "an",    "and",   "any",  "are",  "as",    "at",   "be",   "been",
    "but",  "by",    "can",   "could", "did",  "do",    "does",  "for",  "from", "had",   "has",  "have", "he",
    "her",  "his",   "how",   "i",     "if",   "in",    "into",  "is",   "it",   "its",   "just", "more", "most",
    "my",   "no",    "not",   "of",    "on",   "one",   "or",    "our",  "out",  "she",   "so",   "some", "than",
    "that", "the",   "their", "them",  "then", "there", "these", "they", "this", "those", "to",   "up",   "us",
    "was",  "we",    "were",  "what",  "when", "which", "who",   "will", "with", "would", "you",  "your"};

const Templates& templatesFor(std::string_view language) {
  for (const auto& t : kTemplates)
    if (language == t.language) return t;
  return kTemplates[0];
}

std::string fill(const char* pattern, std::string_view value) {
  std::string out = pattern;
  if (auto at = out.find("%s"); at != std::string::npos) out.replace(at, 2, value);
  return out;
}

std::string collapseSpace(std::string_view text) {
  std::string out;
  bool space = false;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f') {
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

// Words for scoring: runs of ASCII letters and digits (lower-cased), and each
// other non-ASCII character on its own, so texts without spaces still count.
std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  std::string word;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (std::isalnum(c)) {
        word += static_cast<char>(std::tolower(c));
      } else if (!word.empty()) {
        out.push_back(std::move(word));
        word.clear();
      }
      ++i;
      continue;
    }
    if (!word.empty()) {
      out.push_back(std::move(word));
      word.clear();
    }
    const std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    const auto ch = text.substr(i, n);
    // CJK punctuation and full-width forms are not words.
    if (!(ch.starts_with("\xE3\x80") || ch.starts_with("\xEF\xBC") || ch.starts_with("\xE2\x80"))) {
      out.emplace_back(ch);
    }
    i += n;
  }
  if (!word.empty()) out.push_back(std::move(word));
  return out;
}

struct Sentence {
  std::size_t block = 0;
  std::size_t begin = 0, end = 0;  // bytes in the block's text
  std::string text;
  std::vector<std::string> words;
  double score = 0;
};

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f'; }

// Splits a block's text after ". ", "! ", "? " and after the full-width stops.
void splitSentences(const std::string& text, std::size_t block, std::vector<Sentence>& out) {
  auto emit = [&](std::size_t begin, std::size_t end) {
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    if (begin == end) return;
    Sentence s;
    s.block = block;
    s.begin = begin;
    s.end = end;
    s.text = collapseSpace(std::string_view(text).substr(begin, end - begin));
    s.words = words(s.text);
    out.push_back(std::move(s));
  };
  std::size_t begin = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    std::size_t stop = 0;
    if ((c == '.' || c == '!' || c == '?') && (i + 1 == text.size() || isSpace(text[i + 1]))) {
      stop = i + 1;
    } else if (text.compare(i, 3, "。") == 0 || text.compare(i, 3, "！") == 0 || text.compare(i, 3, "？") == 0) {
      stop = i + 3;
    }
    if (stop == 0) continue;
    emit(begin, stop);
    begin = stop;
    i = stop - 1;
  }
  emit(begin, text.size());
}

void score(std::vector<Sentence>& sentences, std::string_view title) {
  std::map<std::string, double> frequency;
  for (const auto& s : sentences) {
    for (const auto& w : s.words)
      if (!kStopWords.contains(w)) frequency[w] += 1;
  }
  const auto titleWords = words(title);
  const std::set<std::string> inTitle(titleWords.begin(), titleWords.end());
  for (std::size_t i = 0; i < sentences.size(); ++i) {
    auto& s = sentences[i];
    double sum = 0;
    std::size_t content = 0;
    for (const auto& w : s.words) {
      if (kStopWords.contains(w)) continue;
      ++content;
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
  if (sentences.empty()) return draft;

  std::vector<std::size_t> all(sentences.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  const auto summary = best(sentences, all, kSummarySentences);
  draft.summary = joined(sentences, summary, " ");

  const auto highlightCount = std::clamp<std::size_t>(sentences.size() / kSentencesPerHighlight, 1, kMaxHighlights);
  for (auto i : best(sentences, all, highlightCount)) {
    const auto& s = sentences[i];
    const auto& block = blocks[s.block];
    const auto before = std::string_view(block.text).substr(0, s.begin);
    const auto inside = std::string_view(block.text).substr(s.begin, s.end - s.begin);
    draft.highlights.push_back(
        {block.tag, block.index, utf16Length(before), utf16Length(before) + utf16Length(inside), s.text});
  }

  // A heading's question is answered by the best sentence of its section.
  std::vector<QuestionAnswer> headingQuestions;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const int level = blocks[b].headingLevel;
    const auto heading = collapseSpace(blocks[b].text);
    if (level == 0 || heading.empty() || heading == collapseSpace(title)) continue;
    std::vector<std::size_t> section;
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
  for (std::size_t i = 0; i < headingQuestions.size(); ++i) {
    if (i < kKeyQuestions)
      draft.qas.push_back(headingQuestions[i]);
    else if (i < kKeyQuestions + kMoreHeadingQuestions)
      draft.moreQas.push_back(headingQuestions[i]);
  }
  if (draft.qas.empty()) {
    const auto name = collapseSpace(title);
    draft.qas.push_back({name.empty() ? t.untitled : fill(t.title, name), sentences[summary.front()].text});
  }
  draft.moreQas.push_back({t.mainPoints, joined(sentences, best(sentences, all, kSummarySentences + 2), "\n")});
  std::vector<std::size_t> closing;
  for (std::size_t i = 0; i < sentences.size(); ++i) {
    if (sentences[i].block + 2 >= sentences.back().block + 1) closing.push_back(i);
  }
  draft.moreQas.push_back({t.conclusion, joined(sentences, best(sentences, closing, 1), "")});
  return draft;
}

}  // namespace vantu::ai
