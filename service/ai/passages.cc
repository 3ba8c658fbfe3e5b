/*
 * Splits the non-heading blocks into sentences and treats each sentence as a document.
 * rankPassages scores the sentences with BM25 against the question's non-stop words and keeps the
 * best ones in reading order. leadingPassages just takes the first sentences. Both map each
 * sentence's block back to a 1-based paragraph number.
 */
#include "ai/passages.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "ai/sentences.h"

namespace vantu::ai {
namespace {

// BM25 parameters: kK1 limits how much repeated terms add, and kB sets how strongly sentence
// length is normalised.
constexpr double kK1 = 1.2;
constexpr double kB = 0.75;

}  // namespace

namespace {

// The sentences of the blocks that are not headings, with each block's paragraph number.
std::vector<Sentence> textSentences(const std::vector<TextBlock>& blocks, std::vector<std::size_t>& paragraphOf) {
  std::vector<Sentence> sentences;
  std::size_t paragraph = 0;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    // Each block gets an entry. A heading takes the number of the paragraph before it: blocks H1,
    // P, H2, P give 0, 1, 1, 2.
    paragraphOf.push_back(blocks[b].headingLevel == 0 ? ++paragraph : paragraph);
    if (blocks[b].headingLevel == 0) splitSentences(blocks[b].text, b, sentences);
  }
  return sentences;
}

}  // namespace

std::vector<Passage> leadingPassages(const std::vector<TextBlock>& blocks, std::size_t limit) {
  std::vector<std::size_t> paragraphOf;
  auto sentences = textSentences(blocks, paragraphOf);
  // With fewer sentences than limit, all are returned.
  if (sentences.size() > limit) sentences.resize(limit);
  std::vector<Passage> out;
  for (auto& s : sentences) out.push_back({paragraphOf[s.block], std::move(s.text), 0});
  return out;
}

std::vector<Passage> rankPassages(const std::vector<TextBlock>& blocks, std::string_view question, std::size_t limit) {
  std::vector<std::size_t> paragraphOf;  // block index -> paragraph number
  auto sentences = textSentences(blocks, paragraphOf);
  std::set<std::string> terms;
  for (auto& w : words(question))
    if (!isStopWord(w)) terms.insert(std::move(w));
  // A question made only of stop words, such as "what is it", finds nothing.
  if (sentences.empty() || terms.empty()) return {};

  std::map<std::string, std::size_t> documentFrequency;
  double totalLength = 0;
  for (const auto& s : sentences) {
    totalLength += static_cast<double>(s.words.size());
    std::set<std::string_view> seen;
    for (const auto& w : s.words)
      if (terms.contains(w) && seen.insert(w).second) ++documentFrequency[w];
  }
  const double n = static_cast<double>(sentences.size());
  // The floor of 1 avoids dividing by zero when no sentence has words.
  const double averageLength = std::max(1.0, totalLength / n);

  std::vector<std::size_t> matching;
  for (std::size_t i = 0; i < sentences.size(); ++i) {
    auto& s = sentences[i];
    std::map<std::string_view, double> frequency;
    for (const auto& w : s.words)
      if (terms.contains(w)) frequency[w] += 1;
    const double length = static_cast<double>(s.words.size());
    for (const auto& [term, tf] : frequency) {
      const double df = static_cast<double>(documentFrequency[std::string(term)]);
      // The +1 keeps idf positive even for common terms. With n=10 and df=2, idf = log(1 +
      // 8.5/2.5) = log 4.4 ≈ 1.48.
      const double idf = std::log(1 + (n - df + 0.5) / (df + 0.5));
      s.score += idf * tf * (kK1 + 1) / (tf + kK1 * (1 - kB + kB * length / averageLength));
    }
    // Only sentences with at least one question term score above zero.
    if (s.score > 0) matching.push_back(i);
  }
  // Ties keep the earlier sentence. After truncation the indexes are re-sorted into reading order.
  std::ranges::stable_sort(matching, [&](auto a, auto b) { return sentences[a].score > sentences[b].score; });
  if (matching.size() > limit) matching.resize(limit);
  std::ranges::sort(matching);
  std::vector<Passage> out;
  for (auto i : matching) {
    out.push_back({paragraphOf[sentences[i].block], std::move(sentences[i].text), sentences[i].score});
  }
  return out;
}

}  // namespace vantu::ai
