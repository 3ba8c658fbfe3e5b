// The recycle bin's 30-day purge, driven by a clock the test sets: expired cards go with their
// marks and the files only they used; younger cards, live cards and shared files stay.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include <SQLiteCpp/SQLiteCpp.h>

#include "files/blob_store.h"
#include "store/cards.h"
#include "store/database.h"
#include "store/files.h"
#include "store/marks.h"
#include "store/recycle.h"
#include "tests/harness.h"
#include "vantu/service.h"
#include "work/recycle_purge.h"

namespace vantu::testing {
namespace {

// Milliseconds in one day. All times here are epoch milliseconds, the unit stored in deleted_time.
constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;

class RecyclePurgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fresh directory per test, with a random suffix, holds the user store, the library database
    // and the blobs. The user id comes back as text and is parsed.
    dir_ = std::filesystem::temp_directory_path() / ("vantu-purge-" + std::to_string(std::random_device{}()));
    user_ = std::stoll(addUser(dir_, "p@example.org", "purge password", "P", PasswordCost::Minimum).value());
    db_ = std::move(store::Database::create(dir_ / "library.sqlite3").value());
    blobs_.emplace(files::BlobStore::open(dir_ / "files").value());
  }
  void TearDown() override {
    // The database is released before the directory holding its file is removed.
    db_.reset();
    std::filesystem::remove_all(dir_);
  }

  // Stores bytes under a new key of the user and returns the key.
  std::string storeFile(const std::string& key, const std::string& bytes) {
    // Writes the bytes into the blob store and then adds a files row for user_ pointing at the
    // blob's hash and size. The hash is remembered by key so blobOnDisk can find the blob later.
    // The same-bytes test relies on both rows naming one blob.
    const auto blob = blobs_->put(bytes).value();
    EXPECT_TRUE(store::insertFile(*db_, {key, user_, "public", 1, "f", "text/plain", blob.size, blob.hash}));
    hashes_[key] = blob.hash;
    return key;
  }

  // A file card names storage keys through cover and resourceUrl. These references decide which
  // files the purge treats as used by a card.
  std::int64_t card(const std::string& cover, const std::string& resource = "") {
    store::NewCard card;
    card.type = store::CardType::File;
    card.cover = cover;
    card.resourceUrl = resource;
    return store::createCard(*db_, user_, card).value().id;
  }

  // Moves a card's time in the bin, as if it had been deleted at `ms`.
  void deletedAt(std::int64_t cardId, std::int64_t ms) {
    // deleteCards puts the card in the bin first; the update then back-dates its deleted_time to
    // the given moment.
    store::deleteCards(*db_, user_, {cardId});
    db_->locked([&](SQLite::Database& c) {
      SQLite::Statement set(c, "UPDATE cards SET deleted_time = ? WHERE id = ?");
      set.bind(1, static_cast<int64_t>(ms));
      set.bind(2, static_cast<int64_t>(cardId));
      set.exec();
    });
  }

  std::int64_t count(const std::string& sql) {
    // Runs a single-value query while holding the database's lock.
    return db_->locked([&](SQLite::Database& c) { return c.execAndGet(sql).getInt64(); });
  }
  // at() throws if the key was never stored through storeFile.
  bool blobOnDisk(const std::string& key) { return std::filesystem::exists(blobs_->pathOf(hashes_.at(key))); }

  std::filesystem::path dir_;
  std::int64_t user_ = 0;
  std::unique_ptr<store::Database> db_;
  std::optional<files::BlobStore> blobs_;
  std::map<std::string, std::string> hashes_;
};

TEST_F(RecyclePurgeTest, ExpiredCardsGoWithTheirMarksAndOnlyTheirFiles) {
  // A fixed now is passed to the purge directly, so no real clock is involved.
  const std::int64_t now = 1'800'000'000'000;
  const auto own = storeFile("own.png", "only the expired card uses this");
  const auto shared = storeFile("shared.pdf", "a live card names this too");
  // The expired card names own as its cover and shared as its resource, and the live card also
  // names shared.
  const auto expired = card(own, shared);
  const auto young = card("");
  const auto live = card(shared);
  store::Mark mark;
  mark.cardId = expired;
  mark.text = "kept words";
  ASSERT_TRUE(store::createMark(*db_, user_, mark).has_value());

  // 31 days in the bin is past the 30-day limit; 29 days is not.
  deletedAt(expired, now - 31 * kDayMs);
  deletedAt(young, now - 29 * kDayMs);

  // One card is purged. Its mark, the files row of own and the blob of own go with it, while
  // shared stays because the live card still names it. The younger card stays in the bin.
  EXPECT_EQ(work::purgeExpiredRecycled(*db_, *blobs_, now), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM cards WHERE id = " + std::to_string(expired)), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM marks"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM files WHERE storage_key = 'own.png'"), 0);
  EXPECT_FALSE(blobOnDisk(own));
  EXPECT_EQ(count("SELECT COUNT(*) FROM files WHERE storage_key = 'shared.pdf'"), 1);
  EXPECT_TRUE(blobOnDisk(shared));
  EXPECT_EQ(store::recycledCards(*db_, user_, 1, 30).total, 1);
  EXPECT_TRUE(store::getCard(*db_, user_, live).has_value());

  // A day later the younger card's time is up too.
  EXPECT_EQ(work::purgeExpiredRecycled(*db_, *blobs_, now + 2 * kDayMs), 1);
  // Two days on, the younger card has been in the bin 31 days and is purged. A repeated pass then
  // finds nothing and returns 0.
  EXPECT_EQ(store::recycledCards(*db_, user_, 1, 30).total, 0);
  EXPECT_EQ(work::purgeExpiredRecycled(*db_, *blobs_, now + 2 * kDayMs), 0);
}

TEST_F(RecyclePurgeTest, TwoFileRowsOverTheSameBytesKeepTheBlob) {
  const std::int64_t now = 1'800'000'000'000;
  const auto first = storeFile("first.txt", "same bytes");
  storeFile("second.txt", "same bytes");
  // Only first.txt's row goes. The blob stays on disk because second.txt still names the same
  // bytes.
  deletedAt(card(first), now - 40 * kDayMs);
  EXPECT_EQ(work::purgeExpiredRecycled(*db_, *blobs_, now), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM files"), 1);
  EXPECT_TRUE(blobOnDisk(first));
}

// Cleaning by hand (chosen cards, or the whole bin) takes the cards' own files the same way.
TEST_F(RecyclePurgeTest, CleaningByHandFreesTheCardsOwnFiles) {
  const auto shared = storeFile("kept.png", "a live card names it too");
  card(shared);
  // Both ways of cleaning are checked alike. The "all" variant ignores the id and empties the
  // whole bin. Each returns the number of cards removed and the hashes of blobs no longer used by
  // any row.
  const std::vector<std::pair<std::string, std::function<store::Purged(std::int64_t)>>> cleanings = {
      {"chosen", [&](std::int64_t id) { return store::purgeCards(*db_, user_, {id}); }},
      {"all", [&](std::int64_t) { return store::purgeAllRecycled(*db_, user_); }},
  };
  for (const auto& [name, clean] : cleanings) {
    SCOPED_TRACE(name);
    // Each round stores its own file. The chosen round's card is already gone when the all round
    // runs, so each round removes exactly one card and frees only its own blob.
    const auto own = storeFile(name + ".png", "only the " + name + " card uses it");
    const auto cleaned = card(own, shared);
    store::deleteCards(*db_, user_, {cleaned});
    const auto purged = clean(cleaned);
    EXPECT_EQ(purged.cards, 1);
    EXPECT_EQ(purged.unusedBlobs, std::vector<std::string>{hashes_.at(own)});
    EXPECT_EQ(count("SELECT COUNT(*) FROM files WHERE storage_key = '" + own + "'"), 0);
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM files WHERE storage_key = 'kept.png'"), 1);
}

TEST_F(RecyclePurgeTest, RunsOnStartWithItsClockAndStops) {
  const std::int64_t now = 1'800'000'000'000;
  deletedAt(card(""), now - 31 * kDayMs);
  // The clock function always returns the fixed now, so the back-dated card counts as expired.
  work::RecyclePurge purge(*db_, *blobs_, [now] { return now; });
  purge.start();
  // Polls for up to 200 × 20 ms, about 4 s, for the pass that starts with start().
  for (int i = 0; i < 200 && store::recycledCards(*db_, user_, 1, 30).total > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(store::recycledCards(*db_, user_, 1, 30).total, 0);
  // Stopping does not wait out the day until the next pass.
  purge.stop();
}

using RecyclePurgeServiceTest = ServiceTest;

// The running service purges on its own when it starts, with the real clock.
TEST_F(RecyclePurgeServiceTest, AStartingServicePurgesExpiredCards) {
  const auto old = addCard(token_, {{"targetURL", "https://old.example/"}});
  const auto fresh = addCard(token_, {{"targetURL", "https://fresh.example/"}});
  ASSERT_EQ(post("/search_engines/delete", {{"searchEngines", cardRefs({old, fresh})}}, token_).code(), 200);
  {
    // Opens the service's database directly to age only the old card by 31 days. The busy timeout
    // of 5000 ms waits out any lock held by the running service.
    SQLite::Database db((dataDir_ / "library.sqlite3").string(), SQLite::OPEN_READWRITE);
    db.setBusyTimeout(5000);
    SQLite::Statement age(db, "UPDATE cards SET deleted_time = deleted_time - ? WHERE id = ?");
    age.bind(1, static_cast<int64_t>(31 * kDayMs));
    age.bind(2, static_cast<int64_t>(std::stoll(old)));
    age.exec();
  }
  // The restart triggers the purge on start. The list is polled for up to about 4 s until one card
  // remains.
  restartService();
  int total = 2;
  for (int i = 0; i < 200 && total != 1; ++i) {
    total = get("/search_engine/recycle/list", {}, token_).body["totalCounts"];
    if (total != 1) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(total, 1);
  // The card that remains is the one deleted just now.
  EXPECT_EQ(get("/search_engine/recycle/list", {}, token_).data()[0]["userSearchEngineID"], fresh);
}

}  // namespace
}  // namespace vantu::testing
