// Card lists and searches against a plain reading of the same question: every
// filter, order and search gives the same cards in the same order, page by
// page, whichever plan the store picks; cursor paging holds under inserts.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <thread>

#include <SQLiteCpp/SQLiteCpp.h>

#include "store/card_query.h"
#include "store/cards.h"
#include "store/database.h"
#include "store/folders.h"
#include "store/marks.h"
#include "store/recycle.h"
#include "store/word_tokenizer.h"
#include "vantu/service.h"

namespace vantu::testing {
namespace {

using store::CardOrder;
using store::CardQuery;
using store::CardScope;
using store::FullText;

// Eight words that the seeded titles, descriptions and addresses are drawn from, so values repeat
// often; the cursor tests reuse them for the titles of fresh cards.
constexpr const char* kWords[] = {"river", "stone", "garden", "signal", "winter", "coffee", "paper", "bridge"};

// Seeds one user's library of 2407 cards, plus marks, deletions and archiving, then compares the
// store's lists and counts against SQL written straight over the same tables.
class CardQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A random suffix keeps runs that happen at the same time out of each other's directories.
    dir_ = std::filesystem::temp_directory_path() / ("vantu-query-" + std::to_string(std::random_device{}()));
    // addUser reports the new user's id as a string; value() throws if the user could not be
    // added, which fails the test at setup.
    user_ = std::stoll(addUser(dir_, "q@example.org", "query password", "Q").value());
    db_ = std::move(store::Database::create(dir_ / "library.sqlite3").value());
    // The fixed seed makes the library the same on every run. The word lambda shares this
    // generator by reference, so the order of calls below also fixes which words each card gets.
    std::mt19937 random(7);
    const auto word = [&] { return std::string(kWords[random() % std::size(kWords)]); };
    for (int i = 0; i < 3; ++i) folders_.push_back(store::createFolder(*db_, user_, "F" + std::to_string(i), {})->id);
    // Past two thousand hits a date-ordered search walks the list instead of the hits.
    for (int i = 0; i < 2400; ++i) {
      store::NewCard card;
      // kind runs 0 to 3: 0 is a note, 1 a clip, and both 2 and 3 give a website, so about half
      // the cards are websites.
      const auto kind = random() % 4;
      card.type = kind == 0 ? store::CardType::Note : kind == 1 ? store::CardType::Clip : store::CardType::Website;
      card.title = word() + " " + word();  // repeats, so ties fall to the id
      // Cards with i % 50 == 3 (3, 53, 103, …) get the rare word, which is 48 of them. Every other
      // card says "plentiful", which gives well over two thousand hits.
      card.description = word() + (i % 50 == 3 ? " a lonely quokka" : " plentiful");
      // Notes get an empty address. The other cards end in one of 40 numbers, so the same address
      // appears on several cards.
      card.targetUrl =
          card.type == store::CardType::Note ? "" : "https://e.org/" + word() + "/" + std::to_string(i % 40);
      // Every third card carries HTML content, which the full-text index can also reach.
      card.content = i % 3 == 0 ? "<p>" + word() + " " + word() + "</p>" : "";
      // About half the cards go into one of the three folders; the rest keep the store's default
      // folder.
      if (random() % 2) card.folderId = folders_[random() % folders_.size()];
      // Roughly a third of the cards get either the child tag or its parent, and separately about
      // a quarter get "south". This lets the two-tag case find cards that carry both.
      if (random() % 3 == 0) card.tagPaths.push_back(random() % 2 ? "north/east" : "north");
      if (random() % 4 == 0) card.tagPaths.push_back("south");
      card.star = random() % 5 == 0;
      ids_.push_back(store::createCard(*db_, user_, card)->id);
    }
    // LIKE's wildcards and unspaced scripts, for the substring and word indexes.
    for (const auto& [title, description] :
         std::vector<std::pair<std::string, std::string>>{{"50% off_sale", "river sale"},
                                                          {"500 offsale", "no wildcard"},
                                                          {"数据库的设计与实现", "关于数据的一本书"},
                                                          {"iPhone手机评测", "winter 手机"},
                                                          {"broken \xe6\x95 bytes 字", ""},
                                                          {"Éclair au café", "pastry"},
                                                          {"éclair maison", "pastry"}}) {
      // The special cards carry no folder, tags or star, so only their text decides whether a case
      // matches them.
      store::NewCard card;
      card.type = store::CardType::Website;
      card.title = title;
      card.description = description;
      // ids_.size() grows with each card, so every special address is different, and all of them
      // contain "special/".
      card.targetUrl = "https://e.org/special/" + std::to_string(ids_.size());
      ids_.push_back(store::createCard(*db_, user_, card)->id);
    }
    // Every 31st card from index 2 gets a mark, for the "marked" filter.
    for (std::size_t i = 2; i < ids_.size(); i += 31) {
      store::Mark mark;
      mark.cardId = ids_[i];
      mark.text = "marked";
      mark.links = "[]";
      ASSERT_TRUE(store::createMark(*db_, user_, mark).has_value());
    }
    std::vector<std::int64_t> gone, archived;
    // Every 17th card from index 0 is deleted and every 23rd from index 5 is archived. Some
    // indexes fall in both sets (51, for one). expected() leaves out both kinds of card.
    for (std::size_t i = 0; i < ids_.size(); i += 17) gone.push_back(ids_[i]);
    for (std::size_t i = 5; i < ids_.size(); i += 23) archived.push_back(ids_[i]);
    store::deleteCards(*db_, user_, gone);
    store::setArchiving(*db_, user_, archived, true);
  }
  void TearDown() override {
    // The store is closed before its directory is removed, so the database file is no longer held
    // open.
    db_.reset();
    std::filesystem::remove_all(dir_);
  }

  // Reads tag ids through a separate raw connection. It returns -1 when the user has no tag with
  // that path.
  [[nodiscard]] std::int64_t tagId(const std::string& path) const {
    SQLite::Database raw((dir_ / "library.sqlite3").string());
    // The busy timeout lets this connection wait up to five seconds while the store holds a write
    // lock.
    raw.setBusyTimeout(5000);
    SQLite::Statement s(raw, "SELECT id FROM tags WHERE user_id = ? AND path = ?");
    s.bind(1, static_cast<int64_t>(user_));
    s.bind(2, path);
    return s.executeStep() ? s.getColumn(0).getInt64() : -1;
  }

  // The plain reading: every condition as written, nothing chosen for speed.
  std::vector<std::int64_t> expected(const std::string& from, const std::string& where, const std::string& order) {
    SQLite::Database raw((dir_ / "library.sqlite3").string());
    raw.setBusyTimeout(5000);
    // A MATCH on cards_fts needs the store's word tokenizer registered on this connection, or the
    // statement cannot use the index.
    store::registerWordTokenizer(raw.getHandle());
    SQLite::Statement s(raw, "SELECT c.id " + from +
                                 " WHERE c.user_id = ?1 AND c.deleted_time IS NULL AND c.archiving = 0" + where +
                                 " ORDER BY " + order);
    s.bind(1, static_cast<int64_t>(user_));
    std::vector<std::int64_t> out;
    while (s.executeStep()) out.push_back(s.getColumn(0).getInt64());
    return out;
  }

  // Every page of the list, joined, and the total each page reported.
  std::vector<std::int64_t> pages(CardQuery q, std::int64_t& total) {
    std::vector<std::int64_t> out;
    // Seven cards a page means every case spans many page boundaries, so any break in order or any
    // duplicate at a boundary shows up.
    q.pageSize = 7;
    for (q.page = 1;; ++q.page) {
      auto page = store::listCards(*db_, user_, q);
      EXPECT_TRUE(page.has_value());
      if (!page || page->cards.empty()) break;
      if (q.page > 1) {
        EXPECT_EQ(page->total, total) << "page " << q.page;
      }
      total = page->total;
      for (const auto& card : page->cards) out.push_back(card.id);
    }
    return out;
  }

  std::filesystem::path dir_;
  std::int64_t user_ = 0;
  std::unique_ptr<store::Database> db_;
  std::vector<std::int64_t> folders_, ids_;
};

TEST_F(CardQueryTest, ListsAndSearchesMatchThePlainReading) {
  const std::string cards = "FROM cards c";
  const std::string hits = "FROM cards_fts JOIN cards c ON c.id = cards_fts.rowid";
  const std::string byDate = "c.create_time DESC, c.id DESC";
  const std::string byRank = "bm25(cards_fts, 10.0, 4.0, 3.0, 1.0), c.id DESC";
  // Tag ids are spliced into the SQL text as numbers.
  const std::string north = std::to_string(tagId("north")), south = std::to_string(tagId("south"));
  // A card counts as under a tag when it carries that tag or a tag whose parent_id is that tag.
  // This reaches only one level down.
  const auto underTag = [](const std::string& id) {
    return " AND EXISTS (SELECT 1 FROM card_tags ct JOIN tags t ON t.id = ct.tag_id WHERE ct.card_id = c.id AND "
           "(t.id = " +
           id + " OR t.parent_id = " + id + "))";
  };
  // set adjusts a default CardQuery; from, where and order make up the matching plain reading.
  struct Case {
    std::string name;
    std::function<void(CardQuery&)> set;
    std::string from, where, order;
  };
  const std::vector<Case> cases = {
      {"by date", [](CardQuery&) {}, cards, "", byDate},
      {"oldest first", [](CardQuery& q) { q.ascending = true; }, cards, "", "c.create_time, c.id"},
      {"by title",
       [](CardQuery& q) {
         q.order = CardOrder::Title;
         q.ascending = true;
       },
       cards, "", "c.title COLLATE NOCASE, c.id"},
      {"by address", [](CardQuery& q) { q.order = CardOrder::Url; }, cards, "", "c.target_url DESC, c.id DESC"},
      {"by update", [](CardQuery& q) { q.order = CardOrder::Updated; }, cards, "", "c.update_time DESC, c.id DESC"},
      {"inbox", [](CardQuery& q) { q.scope = CardScope::Inbox; }, cards,
       " AND c.folder_id = (SELECT id FROM folders WHERE user_id = ?1 AND is_inbox = 1)", byDate},
      {"folder, starred",
       [&](CardQuery& q) {
         q.folderId = folders_[1];
         q.starred = true;
       },
       cards, " AND c.folder_id = " + std::to_string(folders_[1]) + " AND c.star = 1", byDate},
      {"two tags",
       [&](CardQuery& q) {
         // Both tags are required: the expected reading ANDs one underTag clause for each.
         q.tagIds = std::vector{tagId("north"), tagId("south")};
       },
       cards, underTag(north) + underTag(south), byDate},
      {"untagged", [](CardQuery& q) { q.tagIds = std::vector<std::int64_t>{}; }, cards,
       " AND NOT EXISTS (SELECT 1 FROM card_tags ct WHERE ct.card_id = c.id)", byDate},
      {"marked", [](CardQuery& q) { q.marked = true; }, cards,
       " AND EXISTS (SELECT 1 FROM marks m WHERE m.card_id = c.id)", byDate},
      {"memos", [](CardQuery& q) { q.types = {2}; }, cards, " AND c.type = 2", byDate},
      {"rare word by date",
       [](CardQuery& q) {
         q.fullText = "quokka";
         q.fullTextMode = FullText::Words;
       },
       hits, " AND cards_fts MATCH '\"quokka\"'", byDate},
      {"many hits by date",
       [](CardQuery& q) {
         q.fullText = "plentiful";
         q.fullTextMode = FullText::Words;
       },
       hits, " AND cards_fts MATCH '\"plentiful\"'", byDate},
      {"many hits, starred, by title",
       [](CardQuery& q) {
         q.fullText = "plentiful";
         q.fullTextMode = FullText::Words;
         q.starred = true;
         q.order = CardOrder::Title;
       },
       hits, " AND cards_fts MATCH '\"plentiful\"' AND c.star = 1", "c.title COLLATE NOCASE DESC, c.id DESC"},
      {"best match",
       [](CardQuery& q) {
         q.fullText = "garden";
         q.fullTextMode = FullText::Words;
         q.order = CardOrder::Relevance;
       },
       hits, " AND cards_fts MATCH '\"garden\"'", byRank},
      {"best match, many hits",
       [](CardQuery& q) {
         q.fullText = "plentiful";
         q.fullTextMode = FullText::Words;
         q.order = CardOrder::Relevance;
       },
       hits, " AND cards_fts MATCH '\"plentiful\"'", byRank},
      {"best match, many hits, starred",
       [](CardQuery& q) {
         q.fullText = "plentiful";
         q.fullTextMode = FullText::Words;
         q.starred = true;
         q.order = CardOrder::Relevance;
       },
       hits, " AND cards_fts MATCH '\"plentiful\"' AND c.star = 1", byRank},
      {"prefix, best match",
       [](CardQuery& q) {
         q.fullText = "gar";
         q.fullTextMode = FullText::Prefix;
         q.order = CardOrder::Relevance;
       },
       hits, " AND cards_fts MATCH '\"gar\"*'", byRank},
      {"smart folder keyword",
       [](CardQuery& q) {
         // Each keyword condition pairs a text with a field number. In the expected readings, 0
         // spans title, description, address and the full-text index, 3 is the tag path, 4 the
         // address, 5 title or description, and 6 full text only.
         q.keywordConditions = {{"quokka", 0}};
       },
       cards,
       " AND (c.title LIKE '%quokka%' OR c.description LIKE '%quokka%' OR c.target_url LIKE '%quokka%' OR "
       "c.id IN (SELECT rowid FROM cards_fts WHERE cards_fts MATCH '\"quokka\"'))",
       byDate},
      {"smart folder keyword, by title",
       [](CardQuery& q) {
         q.keywordConditions = {{"quokka", 0}};
         q.order = CardOrder::Title;
       },
       cards,
       " AND (c.title LIKE '%quokka%' OR c.description LIKE '%quokka%' OR c.target_url LIKE '%quokka%' OR "
       "c.id IN (SELECT rowid FROM cards_fts WHERE cards_fts MATCH '\"quokka\"'))",
       "c.title COLLATE NOCASE DESC, c.id DESC"},
      {"smart folder keyword under three characters, tags too",
       [](CardQuery& q) {
         // With this two-letter keyword, the field-0 reading also searches tag paths, which the
         // longer keyword cases leave out.
         q.keywordConditions = {{"rt", 0}};
       },
       cards,
       " AND (c.title LIKE '%rt%' OR c.description LIKE '%rt%' OR c.target_url LIKE '%rt%' OR EXISTS (SELECT 1 "
       "FROM card_tags ct JOIN tags t ON t.id = ct.tag_id WHERE ct.card_id = c.id AND t.path LIKE '%rt%') OR "
       "c.id IN (SELECT rowid FROM cards_fts WHERE cards_fts MATCH '\"rt\"'))",
       byDate},
      {"smart folder keyword with LIKE's wildcards, title or description",
       [](CardQuery& q) {
         // % and _ are escaped so LIKE takes them literally. "50% off_sale" matches, while "500
         // offsale" would match an unescaped pattern but must not match here.
         q.keywordConditions = {{"% off_", 5}};
       },
       cards, " AND (c.title LIKE '%\\% off\\_%' ESCAPE '\\' OR c.description LIKE '%\\% off\\_%' ESCAPE '\\')",
       byDate},
      {"smart folder keywords, all of address and tag",
       [](CardQuery& q) {
         // The tag keyword is written in mixed case but read as 'orth/e' in the expected SQL.
         // allKeywordConditions ANDs the two conditions instead of ORing them.
         q.keywordConditions = {{"stone/1", 4}, {"ORTH/e", 3}};
         q.allKeywordConditions = true;
       },
       cards,
       " AND c.target_url LIKE '%stone/1%' AND EXISTS (SELECT 1 FROM card_tags ct JOIN tags t ON t.id = ct.tag_id "
       "WHERE ct.card_id = c.id AND t.path LIKE '%orth/e%')",
       byDate},
      {"smart folder keywords, any of Chinese title and full text",
       [](CardQuery& q) {
         // Without allKeywordConditions the two conditions are ORed: the Chinese title, or the
         // word found through the index.
         q.keywordConditions = {{"的设计", 5}, {"quokka", 6}};
       },
       cards,
       " AND (c.title LIKE '%的设计%' OR c.description LIKE '%的设计%' OR "
       "c.id IN (SELECT rowid FROM cards_fts WHERE cards_fts MATCH '\"quokka\"'))",
       byDate},
      // Past two thousand found, keywords are read once and the list walked against them.
      {"smart folder keyword, many found",
       [](CardQuery& q) {
         // "plentiful" matches most cards, which pushes the store past its two-thousand threshold.
         q.keywordConditions = {{"plentiful", 0}};
       },
       cards,
       " AND (c.title LIKE '%plentiful%' OR c.description LIKE '%plentiful%' OR c.target_url LIKE '%plentiful%' "
       "OR c.id IN (SELECT rowid FROM cards_fts WHERE cards_fts MATCH '\"plentiful\"'))",
       byDate},
      {"smart folder keywords, all of two, many found, starred, by title",
       [](CardQuery& q) {
         // "e.org" is in every non-empty address, so the AND barely narrows the list.
         q.keywordConditions = {{"plentiful", 5}, {"e.org", 4}};
         q.allKeywordConditions = true;
         q.starred = true;
         q.order = CardOrder::Title;
       },
       cards,
       " AND (c.title LIKE '%plentiful%' OR c.description LIKE '%plentiful%') AND c.target_url LIKE '%e.org%' "
       "AND c.star = 1",
       "c.title COLLATE NOCASE DESC, c.id DESC"},
      // The trigram index folds É to é; LIKE, which decides beyond ASCII, does not.
      {"smart folder keyword beyond ASCII, case kept",
       [](CardQuery& q) {
         // Only "Éclair au café" matches. "éclair maison" differs only in the case of a non-ASCII
         // letter, which LIKE does not fold.
         q.keywordConditions = {{"Éclair", 5}};
       },
       cards, " AND (c.title LIKE '%Éclair%' OR c.description LIKE '%Éclair%')", byDate},
      {"title contains",
       [](CardQuery& q) {
         // The keyword crosses a word boundary, so a title such as "garden stone" matches.
         q.keyword = "den st";
         q.keywordField = store::KeywordField::Title;
       },
       cards, " AND c.title LIKE '%den st%'", byDate},
      {"any field contains", [](CardQuery& q) { q.keyword = "special/24"; }, cards,
       " AND (c.title LIKE '%special/24%' OR c.description LIKE '%special/24%' OR c.target_url LIKE "
       "'%special/24%')",
       byDate},
  };
  // For each case, the joined pages, the reported total and countCards must all equal the plain
  // reading. Each reading must also find something, so no case passes on two empty lists.
  for (const auto& c : cases) {
    const auto want = expected(c.from, c.where, c.order);
    CardQuery q;
    c.set(q);
    // Starting total at -1 makes the total check fail if the first page comes back empty while the
    // plain reading is not.
    std::int64_t total = -1;
    EXPECT_EQ(pages(q, total), want) << c.name;
    EXPECT_EQ(total, static_cast<std::int64_t>(want.size())) << c.name;
    EXPECT_EQ(store::countCards(*db_, user_, q), static_cast<std::int64_t>(want.size())) << c.name;
    EXPECT_FALSE(want.empty()) << c.name;
  }
}

// Best match ranks the index's top hits of every user first: when another
// user's cards fill them, the page comes from ranking this user's hits.
TEST_F(CardQueryTest, BestMatchLooksPastAnotherUsersTopHits) {
  // The second user shares the same database file and full-text index.
  const auto other = std::stoll(addUser(dir_, "other@example.org", "other password", "O").value());
  for (int i = 0; i < 300; ++i) {
    store::NewCard card;
    card.type = store::CardType::Note;
    card.title = "plentiful plentiful";  // ranks above every card of this user
    ASSERT_TRUE(store::createCard(*db_, other, card).has_value());
  }
  CardQuery q;
  q.fullText = "plentiful";
  q.fullTextMode = FullText::Words;
  q.order = CardOrder::Relevance;
  std::int64_t total = -1;
  // The plain reading filters on user_id, so the other user's higher-ranked cards must not appear
  // on any page.
  const auto want = expected("FROM cards_fts JOIN cards c ON c.id = cards_fts.rowid",
                             " AND cards_fts MATCH '\"plentiful\"'", "bm25(cards_fts, 10.0, 4.0, 3.0, 1.0), c.id DESC");
  ASSERT_GT(want.size(), 2000u);  // enough hits for the top-hits plan
  EXPECT_EQ(pages(q, total), want);
  EXPECT_EQ(total, static_cast<std::int64_t>(want.size()));
}

// Chinese and Japanese are written without spaces: any word of them is found,
// Latin joined to them still is, and broken UTF-8 does not stop the rest.
TEST_F(CardQueryTest, UnspacedScriptsAreFoundByAnyWord) {
  // titles is the exact set of card titles each search must find; an empty set means nothing may
  // match.
  struct Case {
    std::string words;
    FullText mode;
    std::set<std::string> titles;
  };
  const std::string book = "数据库的设计与实现", phone = "iPhone手机评测";
  // "设实" takes characters that are not next to each other and must find nothing. "数据 实现" finds the
  // book through two separate words. "iphone" and "ipho" check case-insensitive matching of Latin
  // text joined to Chinese.
  const std::vector<Case> cases = {
      {"设计", FullText::Words, {book}},        {"关于数据", FullText::Words, {book}},
      {"数据 实现", FullText::Words, {book}},   {"设实", FullText::Words, {}},
      {"手机", FullText::Words, {phone}},       {"iphone", FullText::Words, {phone}},
      {"iPhone手机", FullText::Words, {phone}}, {"手机评", FullText::Prefix, {phone}},
      {"ipho", FullText::Prefix, {phone}},      {"字", FullText::Words, {"broken \xe6\x95 bytes 字"}},
  };
  for (const auto& c : cases) {
    CardQuery q;
    q.fullText = c.words;
    q.fullTextMode = c.mode;
    // Fifty a page holds every hit on one page. The titles are collected into a set, so order does
    // not matter here.
    q.pageSize = 50;
    std::set<std::string> found;
    const auto page = store::listCards(*db_, user_, q).value();
    for (const auto& card : page.cards) found.insert(card.title);
    EXPECT_EQ(found, c.titles) << c.words;
  }
}

// Totals of unfiltered lists are kept as cards come, move, leave and return.
TEST_F(CardQueryTest, KeptTotalsFollowEveryChange) {
  // Compares countCards with a COUNT(*) over the raw table, for active and archived cards, both
  // across all folders and in the first folder.
  const auto check = [&](const std::string& when) {
    SQLite::Database raw((dir_ / "library.sqlite3").string());
    raw.setBusyTimeout(5000);
    for (const bool archived : {false, true}) {
      for (const std::optional<std::int64_t> folder : {std::optional<std::int64_t>{}, std::optional(folders_[0])}) {
        CardQuery q;
        q.archived = archived;
        q.folderId = folder;
        SQLite::Statement plain(
            raw,
            "SELECT COUNT(*) FROM cards WHERE user_id = ? AND deleted_time IS NULL AND archiving = ? "
            "AND (? IS NULL OR folder_id = ?)");
        plain.bind(1, static_cast<int64_t>(user_));
        plain.bind(2, archived ? 1 : 0);
        if (folder) {
          plain.bind(3, static_cast<int64_t>(*folder));
          plain.bind(4, static_cast<int64_t>(*folder));
        }
        plain.executeStep();
        EXPECT_EQ(store::countCards(*db_, user_, q), plain.getColumn(0).getInt64())
            << when << " archived=" << archived << " folder=" << folder.has_value();
      }
    }
  };
  check("seeded");
  // Cards at indexes 100 to 159, 60 of them. Some were already deleted or archived during seeding,
  // so every step also meets cards already in the target state.
  const std::vector<std::int64_t> some(ids_.begin() + 100, ids_.begin() + 160);
  ASSERT_TRUE(store::moveCards(*db_, user_, some, folders_[0]).has_value());
  check("moved");
  store::setArchiving(*db_, user_, some, true);
  check("archived");
  store::deleteCards(*db_, user_, some);
  check("deleted");
  // The first 30 are recovered and the last 30 purged, so one step both brings cards back and
  // removes them for good.
  store::recoverCards(*db_, user_, {some.begin(), some.begin() + 30});
  check("recovered");
  store::purgeCards(*db_, user_, {some.begin() + 30, some.end()});
  check("purged");
}

// A cursor walk while new cards arrive after each page: no card of the list is
// skipped or shown twice, and the walk keeps the list's order.
TEST_F(CardQueryTest, CursorPagingHoldsUnderInserts) {
  // Date order runs newest first; title order is set to ascending.
  for (const CardOrder order : {CardOrder::Created, CardOrder::Title}) {
    CardQuery q;
    q.order = order;
    q.ascending = order == CardOrder::Title;
    q.pageSize = 50;
    // The whole list, read by page number before anything is inserted, is the reference for the
    // cursor walk.
    std::vector<std::int64_t> before;
    for (q.page = 1;; ++q.page) {
      auto page = store::listCards(*db_, user_, q).value();
      if (page.cards.empty()) break;
      for (const auto& card : page.cards) before.push_back(card.id);
    }
    // From here on, page stays at 1 and afterCardId alone moves the walk forward.
    q.page = 1;
    std::vector<std::int64_t> seen;
    std::vector<std::string> titles;
    for (int n = 0;; ++n) {
      auto page = store::listCards(*db_, user_, q).value();
      if (page.cards.empty()) break;
      for (const auto& card : page.cards) {
        seen.push_back(card.id);
        titles.push_back(card.title);
      }
      // The cursor is the last card shown. A new note is inserted after every page, before the
      // next page is read.
      q.afterCardId = seen.back();
      store::NewCard fresh;
      fresh.type = store::CardType::Note;
      fresh.title = std::string(kWords[n % std::size(kWords)]) + " fresh";
      ASSERT_TRUE(store::createCard(*db_, user_, fresh).has_value());
    }
    // No id may come back twice, and every card from the reference walk must be seen.
    EXPECT_EQ(std::set<std::int64_t>(seen.begin(), seen.end()).size(), seen.size()) << "repeated";
    for (auto id : before) EXPECT_NE(std::ranges::find(seen, id), seen.end()) << "skipped " << id;
    if (order == CardOrder::Created) {
      EXPECT_EQ(seen, before);  // newer cards come before the cursor
    } else {
      // Fresh notes can fall after the cursor in title order and so show up in the walk. For that
      // reason only the case-insensitive order of the titles is checked.
      EXPECT_TRUE(std::ranges::is_sorted(
          titles, [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; }));
    }
  }
}

// The same walk while another thread keeps adding cards: reads and writes run
// on their own connections now, so each page is read beside the inserts.
TEST_F(CardQueryTest, CursorPagingHoldsUnderConcurrentInserts) {
  // The default query lists cards by date, newest first.
  CardQuery q;
  q.pageSize = 40;
  std::vector<std::int64_t> before;
  for (q.page = 1;; ++q.page) {
    auto page = store::listCards(*db_, user_, q).value();
    if (page.cards.empty()) break;
    for (const auto& card : page.cards) before.push_back(card.id);
  }
  // The writer keeps inserting notes until done is set; the atomic flag lets the main thread stop
  // it safely across threads.
  std::atomic<bool> done = false;
  std::thread writer([&] {
    for (int n = 0; !done; ++n) {
      store::NewCard fresh;
      fresh.type = store::CardType::Note;
      fresh.title = std::string(kWords[n % std::size(kWords)]) + " concurrent";
      ASSERT_TRUE(store::createCard(*db_, user_, fresh).has_value());
    }
  });
  q.page = 1;
  std::vector<std::int64_t> seen;
  for (;;) {
    auto page = store::listCards(*db_, user_, q).value();
    if (page.cards.empty()) break;
    for (const auto& card : page.cards) seen.push_back(card.id);
    // The cursor moves to the last card seen while inserts go on beside the reads.
    q.afterCardId = seen.back();
  }
  // The writer is stopped and joined before comparing, so no insert runs after the check.
  done = true;
  writer.join();
  // Cards added meanwhile are newer than every cursor, so the walk is the list as it was.
  EXPECT_EQ(seen, before);
}

}  // namespace
}  // namespace vantu::testing
