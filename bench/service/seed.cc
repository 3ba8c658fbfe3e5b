// Seeds a data directory with a reproducible library for the service benchmark:
// one user, folders, nested tags, N cards (links with article text of about
// 1 KB to 20 KB, memos, clips, files; about one in six in Chinese) whose words
// follow a Zipf law, a rare word in a few cards, and highlights on some cards.
//
//   vantu-bench-seed --data DIR [--cards 100000]
#include <chrono>
#include <cmath>
#include <cstring>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <spdlog/spdlog.h>

#include "store/accounts.h"
#include "store/cards.h"
#include "store/database.h"
#include "store/folders.h"
#include "store/marks.h"
#include "vantu/service.h"

namespace {

// The most frequent words lead; the benchmark searches "data" (in nearly every
// card), "garden" (in many) and the rare word.
constexpr const char* kEnglish[] = {
    "data",      "system",   "design",   "people",  "time",    "work",     "world",    "research", "model",
    "language",  "network",  "learning", "history", "city",    "water",    "energy",   "market",   "health",
    "music",     "food",     "school",   "science", "policy",  "power",    "river",    "garden",   "coffee",
    "travel",    "camera",   "memory",   "window",  "planet",  "winter",   "summer",   "story",    "paper",
    "machine",   "signal",   "engine",   "bridge",  "library", "reading",  "writing",  "notes",    "method",
    "theory",    "practice", "review",   "course",  "guide",   "software", "hardware", "database", "search",
    "index",     "query",    "server",   "client",  "browser", "protocol", "economy",  "climate",  "forest",
    "ocean",     "mountain", "village",  "culture", "art",     "film",     "sleep",    "habit",    "focus",
    "attention", "craft",    "wood",     "stone",   "glass",   "metal",    "paint",    "rain",     "light",
    "shadow",    "colour",   "sound",    "silence", "voice",   "letter",   "number",   "pattern",  "growth",
    "change",    "balance",  "question", "answer",  "problem", "solution", "project",  "team"};
// Drawn by the same Zipf rule as the English words, but joined with no spaces, with a full-width
// comma after every twelfth word.
constexpr const char* kChinese[] = {"数据", "系统", "设计", "人们", "时间", "工作", "世界", "研究", "模型",
                                    "语言", "网络", "学习", "历史", "城市", "水",   "能源", "市场", "健康",
                                    "音乐", "食物", "学校", "科学", "政策", "河流", "花园", "咖啡", "旅行",
                                    "相机", "记忆", "窗户", "冬天", "夏天", "故事", "纸张", "机器", "桥梁"};
// Hosts for website and clip addresses, one picked uniformly per card.
constexpr const char* kDomains[] = {"example.org",         "news.example.com", "blog.example.net", "docs.example.io",
                                    "journal.example.edu", "wiki.example.org", "video.example.tv"};
// Appended to the description of a card when its index n satisfies n % (cards / kRareCards + 1) ==
// 7; with 100000 cards the modulus is 20001, so cards 7, 20008, 40009, 60010 and 80011 get it,
// five in all. When cards / 5 + 1 is 7 or less, no card can match.
constexpr const char* kRareWord = "quokkapedia";
constexpr int kRareCards = 5;
// Pairs of these syllables plus "ia" give 40 × 40 = 1600 made-up words ranked after the real ones.
constexpr int kSyllables = 40;  // made-up words fill the long tail of the vocabulary

// Draws words by Zipf rank: rank r has weight 1/r over a vocabulary of the
// real words followed by made-up ones.
class Text {
 public:
  // Keeps a reference to the caller's generator, so Text and main draw from one sequence; the
  // library is reproducible only as long as the order of every draw in both stays the same.
  explicit Text(std::mt19937_64& random) : random_(random) {
    static constexpr const char* kParts[kSyllables] = {
        "ka",  "lo",  "mi",  "ren", "sa",  "tu",  "vo", "ze",  "bar", "cel", "dor", "fin", "gal", "hom",
        "ist", "jun", "kel", "lum", "mor", "nix", "ob", "pra", "qui", "ros", "sil", "tra", "ul",  "ven",
        "wil", "xa",  "yor", "zen", "ab",  "ec",  "id", "og",  "un",  "el",  "an",  "or"};
    for (const char* word : kEnglish) english_.emplace_back(word);
    for (int a = 0; a < kSyllables; ++a) {
      // For example "ka" + "lo" + "ia" gives "kaloia"; these sit at the lowest ranks and so are
      // drawn least often.
      for (int b = 0; b < kSyllables; ++b) english_.push_back(std::string(kParts[a]) + kParts[b] + "ia");
    }
    // The first entry of kEnglish is rank 1, so it is the most frequent word of every text.
    pickEnglish_ = zipf(english_.size());
    pickChinese_ = zipf(std::size(kChinese));
  }
  // A count of zero gives an empty string; English words are space separated with no trailing
  // space.
  std::string words(int count, bool chinese) {
    std::string out;
    for (int i = 0; i < count; ++i) {
      if (chinese) {
        out += kChinese[pickChinese_(random_)];
        // Added after the words with index 11, 23, 35 and so on.
        if (i % 12 == 11) out += "，";
      } else {
        if (i) out += ' ';
        out += english_[pickEnglish_(random_)];
      }
    }
    return out;
  }
  // About 1 KB to 20 KB of text, spread evenly on a log scale: the page and its
  // words without markup (as the store derives them, made here since parsing
  // gigabytes of our own markup back would triple the seeding time).
  struct Article {
    std::string html, text;
  };
  Article article(bool chinese) {
    // ln 1000 plus a uniform draw in [0, ln 20) makes the size uniform on a log scale between 1000
    // and 20000 bytes; a draw of ln(20)/2 gives about 4472 bytes.
    const double bytes = std::exp(std::log(1000.0) + std::uniform_real_distribution<>(0, std::log(20.0))(random_));
    // Bytes per word estimated for each language; 4472 bytes of English become 638 words, and even
    // the smallest size gives more than 140 words.
    const int words = static_cast<int>(bytes / (chinese ? 6.5 : 7.0));
    Article out{"<article>", ""};
    for (int done = 0; done < words;) {
      // Paragraphs of 40 to 119 words, the last one cut to what remains.
      const int paragraph = std::min(words - done, 40 + static_cast<int>(random_() % 80));
      const std::string line = this->words(paragraph, chinese) + (chinese ? "。" : ".");
      out.html += "<p>" + line + "</p>";
      // The plain text has no markup and separates paragraphs by a blank line, with none before
      // the first.
      out.text += (done ? "\n\n" : "") + line;
      done += paragraph;
    }
    out.html += "</article>";
    return out;
  }

 private:
  // Weight 1/r for rank r, normalised by the distribution; for three words the weights 1, 1/2 and
  // 1/3 give probabilities 6/11, 3/11 and 2/11.
  static std::discrete_distribution<std::size_t> zipf(std::size_t size) {
    std::vector<double> weights;
    for (std::size_t i = 0; i < size; ++i) weights.push_back(1.0 / static_cast<double>(i + 1));
    return {weights.begin(), weights.end()};
  }
  std::mt19937_64& random_;
  std::vector<std::string> english_;
  std::discrete_distribution<std::size_t> pickEnglish_, pickChinese_;
};

}  // namespace

// Arguments are read in pairs; an unknown flag or a trailing unpaired argument is ignored.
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
  const auto started = std::chrono::steady_clock::now();
  // The user is created before the database is opened here; its id comes back as a string and is
  // parsed below.
  auto userId = vantu::addUser(dataDir, "bench@example.org", "bench password", "Bench");
  if (!userId) {
    std::cerr << "cannot create the bench user: " << vantu::describe(userId.error()) << "\n";
    return 1;
  }
  const auto file = std::filesystem::path(dataDir) / "library.sqlite3";
  auto db = vantu::store::Database::create(file);
  if (!db) return 1;
  // A seed can be made again: it trades durability for speed while it writes.
  (*db)->locked([](SQLite::Database& c) {
    c.exec("PRAGMA synchronous = OFF");
    c.exec("PRAGMA wal_autocheckpoint = 100000");
  });
  const std::int64_t user = std::stoll(*userId);
  std::mt19937_64 random(42);
  Text text(random);

  std::vector<std::int64_t> folders;
  for (int i = 0; i < 50; ++i) {
    // Folders 0–9 are top level; each of 10–49 goes under folder i % 10, giving every top folder
    // four children.
    const std::optional<std::int64_t> parent = i >= 10 ? std::optional(folders[i % 10]) : std::nullopt;
    folders.push_back(vantu::store::createFolder(**db, user, "Folder " + std::to_string(i), parent)->id);
  }
  std::vector<std::string> tags;
  for (int i = 0; i < 150; ++i) {
    // The first 30 tags are single words; the rest are two-level paths such as i = 30 giving
    // "data/economy".
    tags.push_back(i < 30 ? std::string(kEnglish[i]) : std::string(kEnglish[i % 30]) + "/" + kEnglish[30 + i % 60]);
  }

  // The tags exist before the cards; cards then go in a thousand to a transaction,
  // with the rows the store itself would write (the full-text index fills from
  // its triggers), since one transaction per card would take minutes.
  {
    // Made through the store so the tag rows exist before the bulk inserts look them up by path;
    // it counts as one card, which is why the loop below stops at cards - 1.
    vantu::store::NewCard tagged;
    tagged.type = vantu::store::CardType::Note;
    tagged.title = "Tags";
    tagged.tagPaths = tags;
    if (!vantu::store::createCard(**db, user, tagged)) return 1;
  }
  std::vector<std::int64_t> articles;
  long written = 0;
  while (written < cards - 1) {
    // Each pass writes up to 1000 cards under the store's lock in one transaction and re-reads the
    // tag and inbox ids.
    const bool ok = (*db)->locked([&](SQLite::Database& c) {
      const auto tagIds = [&] {
        std::vector<std::int64_t> ids;
        for (const auto& path : tags) {
          SQLite::Statement find(c, "SELECT id FROM tags WHERE user_id = ? AND path = ?");
          find.bind(1, static_cast<int64_t>(user));
          find.bind(2, path);
          find.executeStep();
          ids.push_back(find.getColumn(0).getInt64());
        }
        return ids;
      }();
      const std::int64_t inbox =
          c.execAndGet("SELECT id FROM folders WHERE is_inbox = 1 AND user_id = " + std::to_string(user)).getInt64();
      // Not reaching commit rolls the whole batch back when the transaction object is destroyed.
      SQLite::Transaction tx(c);
      SQLite::Statement insert(
          c,
          "INSERT INTO cards (user_id, folder_id, type, title, description, target_url, content, plain_text, "
          "resource_url, star, create_time, update_time, finished) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)");
      SQLite::Statement tag(c, "INSERT OR IGNORE INTO card_tags (card_id, tag_id) VALUES (?, ?)");
      for (long batch = 0; batch < 1000 && written < cards - 1; ++batch, ++written) {
        const long n = written;
        // The draws happen in a fixed order per card; reordering or adding one changes every card
        // after it.
        const auto kind = random() % 100;
        const bool chinese = random() % 6 == 0;
        const auto domain = kDomains[random() % std::size(kDomains)];
        using vantu::store::CardType;
        // kind 0–69 is a website (70 %), 70–84 a note (15 %), 85–94 a clip (10 %) and 95–99 a file
        // (5 %).
        const CardType type = kind < 70   ? CardType::Website
                              : kind < 85 ? CardType::Note
                              : kind < 95 ? CardType::Clip
                                          : CardType::File;
        std::string title = text.words(3 + static_cast<int>(random() % 6), chinese);
        // In the default C locale only a–z change, so the first byte of a Chinese title stays as
        // it is.
        title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
        std::string description = text.words(10 + static_cast<int>(random() % 20), chinese);
        std::string targetUrl, content, plainText, resourceUrl;
        if (type == CardType::Website) {
          targetUrl = "https://" + std::string(domain) + "/" + std::to_string(n) + "/" + text.words(2, false);
          for (auto& ch : targetUrl) ch = ch == ' ' ? '-' : ch;
          // Sixty percent of websites get an article; the others keep empty content and are left
          // out of the highlight list.
          if (random() % 100 < 60) {
            auto page = text.article(chinese);
            content = std::move(page.html);
            plainText = std::move(page.text);
          }
        } else if (type == CardType::Note) {
          content = plainText = text.words(20 + static_cast<int>(random() % 80), chinese);
        } else if (type == CardType::Clip) {
          targetUrl = "https://" + std::string(domain) + "/clip/" + std::to_string(n);
          plainText = text.words(40, chinese);
          content = "<blockquote>" + plainText + "</blockquote>";
        } else {
          resourceUrl = "files/" + std::to_string(n);
        }
        if (n % (cards / kRareCards + 1) == 7) description += std::string(" ") + kRareWord;
        // Sixty percent go to a random folder, the rest to the inbox.
        const std::int64_t folder = random() % 100 >= 40 ? folders[random() % folders.size()] : inbox;
        const auto now = vantu::store::nowMs();
        insert.bind(1, static_cast<int64_t>(user));
        insert.bind(2, static_cast<int64_t>(folder));
        insert.bind(3, static_cast<int>(type));
        insert.bind(4, title);
        insert.bind(5, description);
        insert.bind(6, targetUrl);
        insert.bind(7, content);
        insert.bind(8, plainText);
        insert.bind(9, resourceUrl);
        insert.bind(10, random() % 10 == 0 ? 1 : 0);
        insert.bind(11, static_cast<int64_t>(now));
        insert.bind(12, static_cast<int64_t>(now));
        insert.exec();
        insert.reset();
        // The new row id links the tags and lists the article for highlights.
        const std::int64_t id = c.getLastInsertRowid();
        if (type == CardType::Website && !content.empty()) articles.push_back(id);
        // Zero to three tag draws; INSERT OR IGNORE drops a second draw of the same tag for one
        // card.
        for (auto t = random() % 4; t > 0; --t) {
          tag.bind(1, static_cast<int64_t>(id));
          tag.bind(2, static_cast<int64_t>(tagIds[random() % tagIds.size()]));
          tag.exec();
          tag.reset();
        }
        if ((n + 1) % 10000 == 0) std::cerr << (n + 1) << " cards\n";
      }
      tx.commit();
      return true;
    });
    if (!ok) return 1;
  }

  // Highlights on one article in ten, one to five each.
  long marks = 0;
  // Every tenth card with an article, in insertion order, gets one to five highlights.
  for (std::size_t i = 0; i < articles.size(); i += 10) {
    for (auto m = 1 + random() % 5; m > 0; --m) {
      vantu::store::Mark mark;
      mark.cardId = articles[i];
      // seq counts down from m to 1 for the highlights of one card.
      mark.seq = static_cast<std::int64_t>(m);
      mark.text = text.words(8 + static_cast<int>(random() % 20), false);
      mark.range = {1, "P", 0, 1, "P", 20};
      mark.links = "[]";
      // About one highlight in three carries a note.
      if (random() % 3 == 0) mark.noteText = text.words(6, false);
      if (!vantu::store::createMark(**db, user, mark)) return 1;
      ++marks;
    }
  }

  {
    // A separate connection runs a truncating checkpoint, copying the WAL into the database file
    // and emptying the WAL.
    SQLite::Database raw(file.string(), SQLite::OPEN_READWRITE);
    raw.exec("PRAGMA wal_checkpoint(TRUNCATE)");
  }
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "seeded " << cards << " cards and " << marks << " marks for bench@example.org in " << seconds << " s ("
            << dataDir << ")\n";
  return 0;
}
