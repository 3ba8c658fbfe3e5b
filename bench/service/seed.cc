// Seeds a data directory with a realistic library for the service benchmark:
// one user, folders, nested tags and N cards (links, articles, memos, clips,
// files) whose words follow a Zipf-like spread, plus a rare word in a few cards.
//
//   vantu-bench-seed --data DIR [--cards 100000]
#include <chrono>
#include <cmath>
#include <cstring>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "store/accounts.h"
#include "store/cards.h"
#include "store/database.h"
#include "store/folders.h"
#include "vantu/service.h"

namespace {

constexpr const char* kWords[] = {
    "data",     "system",    "design",   "people",   "time",     "work",     "world",    "research", "model",
    "language", "network",   "learning", "history",  "city",     "water",    "energy",   "market",   "health",
    "music",    "food",      "school",   "science",  "policy",   "power",    "river",    "garden",   "coffee",
    "travel",   "camera",    "memory",   "window",   "planet",   "winter",   "summer",   "story",    "paper",
    "machine",  "signal",    "engine",   "bridge",   "library",  "reading",  "writing",  "notes",    "method",
    "theory",   "practice",  "review",   "course",   "guide",    "software", "hardware", "database", "search",
    "index",    "query",     "server",   "client",   "browser",  "protocol", "economy",  "climate",  "forest",
    "ocean",    "mountain",  "village",  "culture",  "language", "art",      "film",     "sleep",    "habit",
    "focus",    "attention", "craft",    "wood",     "stone",    "glass",    "metal",    "paint",    "rain",
    "light",    "shadow",    "colour",   "sound",    "silence",  "voice",    "letter",   "number",   "pattern",
    "growth",   "change",    "balance",  "question", "answer",   "problem",  "solution", "project",  "team",
    "market"};
constexpr std::size_t kWordCount = sizeof kWords / sizeof kWords[0];
constexpr const char* kDomains[] = {"example.org",         "news.example.com", "blog.example.net", "docs.example.io",
                                    "journal.example.edu", "wiki.example.org", "video.example.tv"};
constexpr const char* kRareWord = "quokkapedia";
constexpr int kRareCards = 5;

class Text {
 public:
  explicit Text(std::mt19937_64& random) : random_(random) {
    // Zipf-like weights: the first word is the most common.
    std::vector<double> weights;
    for (std::size_t i = 0; i < kWordCount; ++i) weights.push_back(1.0 / static_cast<double>(i + 1));
    pick_ = std::discrete_distribution<std::size_t>(weights.begin(), weights.end());
  }
  std::string words(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
      if (i) out += ' ';
      out += kWords[pick_(random_)];
    }
    return out;
  }
  std::string article(int paragraphs) {
    std::string html = "<article>";
    for (int p = 0; p < paragraphs; ++p) html += "<p>" + words(60 + static_cast<int>(random_() % 60)) + ".</p>";
    return html + "</article>";
  }

 private:
  std::mt19937_64& random_;
  std::discrete_distribution<std::size_t> pick_;
};

}  // namespace

int main(int argc, char** argv) {
  std::string dataDir;
  long cards = 100000;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--data")) dataDir = argv[i + 1];
    if (!std::strcmp(argv[i], "--cards")) cards = std::stol(argv[i + 1]);
  }
  if (dataDir.empty() || cards <= 0) {
    std::cerr << "usage: vantu-bench-seed --data DIR [--cards N]\n";
    return 2;
  }
  spdlog::set_level(spdlog::level::warn);
  auto userId = vantu::addUser(dataDir, "bench@example.org", "bench password", "Bench");
  if (!userId) {
    std::cerr << "cannot create the bench user: " << vantu::describe(userId.error()) << "\n";
    return 1;
  }
  auto db = vantu::store::Database::create(std::filesystem::path(dataDir) / "library.sqlite3");
  if (!db) return 1;
  const std::int64_t user = std::stoll(*userId);
  std::mt19937_64 random(42);
  Text text(random);

  std::vector<std::int64_t> folders;
  for (int i = 0; i < 50; ++i) {
    const std::optional<std::int64_t> parent = i >= 10 ? std::optional(folders[i % 10]) : std::nullopt;
    folders.push_back(vantu::store::createFolder(**db, user, "Folder " + std::to_string(i), parent)->id);
  }
  std::vector<std::string> tags;
  for (int i = 0; i < 150; ++i) {
    tags.push_back(i < 30 ? std::string(kWords[i]) : std::string(kWords[i % 30]) + "/" + kWords[30 + i % 70]);
  }

  const auto started = std::chrono::steady_clock::now();
  for (long n = 0; n < cards; ++n) {
    vantu::store::NewCard card;
    const auto kind = random() % 100;
    const auto domain = kDomains[random() % (sizeof kDomains / sizeof kDomains[0])];
    using vantu::store::CardType;
    card.type = kind < 70   ? CardType::Website
                : kind < 85 ? CardType::Note
                : kind < 95 ? CardType::Clip
                            : CardType::File;
    card.title = text.words(3 + static_cast<int>(random() % 6));
    card.title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(card.title[0])));
    card.description = text.words(10 + static_cast<int>(random() % 20));
    if (card.type == CardType::Website) {
      card.targetUrl = "https://" + std::string(domain) + "/" + std::to_string(n) + "/" + text.words(2);
      for (auto& c : card.targetUrl) c = c == ' ' ? '-' : c;
      if (random() % 100 < 40) card.content = text.article(4 + static_cast<int>(random() % 6));
    } else if (card.type == CardType::Note) {
      card.content = text.words(20 + static_cast<int>(random() % 80));
    } else if (card.type == CardType::Clip) {
      card.targetUrl = "https://" + std::string(domain) + "/clip/" + std::to_string(n);
      card.content = "<blockquote>" + text.words(40) + "</blockquote>";
    } else {
      card.resourceUrl = "files/" + std::to_string(n);
    }
    if (n % (cards / kRareCards + 1) == 7) card.description += std::string(" ") + kRareWord;
    if (random() % 100 >= 40) card.folderId = folders[random() % folders.size()];
    for (auto t = random() % 4; t > 0; --t) card.tagPaths.push_back(tags[random() % tags.size()]);
    card.star = random() % 10 == 0;
    if (!vantu::store::createCard(**db, user, card)) return 1;
    if ((n + 1) % 10000 == 0) std::cerr << (n + 1) << " cards\n";
  }
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "seeded " << cards << " cards for bench@example.org in " << seconds << " s (" << dataDir << ")\n";
  return 0;
}
