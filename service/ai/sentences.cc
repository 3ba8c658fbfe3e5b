/*
 * Breaks block text into sentences at sentence-ending punctuation and tokenises the words used for
 * scoring. splitSentences keeps each sentence's byte range in the original text, for highlight
 * offsets, and stores its whitespace-collapsed text and word list. The stop-word list covers only
 * lower-case English function words.
 */
#include "ai/sentences.h"

#include <cctype>
#include <set>

namespace vantu::ai {
namespace {

// Only these exact lower-case ASCII words are dropped; single non-ASCII characters never match.
const std::set<std::string> kStopWords = {
    "a",    "about", "after", "all",   "also", "an",    "and",   "any",  "are",  "as",    "at",   "be",   "been",
    "but",  "by",    "can",   "could", "did",  "do",    "does",  "for",  "from", "had",   "has",  "have", "he",
    "her",  "his",   "how",   "i",     "if",   "in",    "into",  "is",   "it",   "its",   "just", "more", "most",
    "my",   "no",    "not",   "of",    "on",   "one",   "or",    "our",  "out",  "she",   "so",   "some", "than",
    "that", "the",   "their", "them",  "then", "there", "these", "they", "this", "those", "to",   "up",   "us",
    "was",  "we",    "were",  "what",  "when", "which", "who",   "will", "with", "would", "you",  "your"};

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f'; }

}  // namespace

bool isStopWord(const std::string& word) { return kStopWords.contains(word); }

std::string collapseSpace(std::string_view text) {
  std::string out;
  bool space = false;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f') {
      // A pending space is set only after output exists and written only before a next character.
      // So "  a \n b  " becomes "a b".
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  std::string word;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (std::isalnum(c)) {
        // ASCII letters and digits build a lower-cased word; any other ASCII character ends it.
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
    // Length is taken from the lead byte; a stray continuation byte is taken alone. substr stops
    // at the end of text if a sequence is cut short.
    const std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    const auto ch = text.substr(i, n);
    // CJK punctuation and full-width forms are not words.
    if (!(ch.starts_with("\xE3\x80") || ch.starts_with("\xEF\xBC") || ch.starts_with("\xE2\x80"))) {
      // Each remaining non-ASCII character is a word of its own, so two CJK characters give two
      // words.
      out.emplace_back(ch);
    }
    i += n;
  }
  if (!word.empty()) out.push_back(std::move(word));
  return out;
}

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
    // An ASCII stop counts only at the end or before whitespace, so "3.5" stays whole.
    if ((c == '.' || c == '!' || c == '?') && (i + 1 == text.size() || isSpace(text[i + 1]))) {
      stop = i + 1;
    } else if (text.compare(i, 3, "。") == 0 || text.compare(i, 3, "！") == 0 || text.compare(i, 3, "？") == 0) {
      stop = i + 3;
    }
    if (stop == 0) continue;
    emit(begin, stop);
    begin = stop;
    // The loop's increment then resumes scanning at stop.
    i = stop - 1;
  }
  // Text after the last stop is a sentence too; an empty or blank remainder is dropped by emit.
  emit(begin, text.size());
}

}  // namespace vantu::ai
