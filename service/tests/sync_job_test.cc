// The background sync of Notion and Readwise: a binding is pending until the job has run, the
// job sends only the user's own cards and marks of the selection, and a failed run is recorded
// with its message.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <httplib.h>

#include "store/accounts.h"
#include "store/integrations.h"
#include "sync/sync_worker.h"
#include "tests/harness.h"

namespace vantu::testing {
namespace {

constexpr const char* kReadwiseToken = "Ab3dEf6hIj9lMn2pQr5tUv8xYz1bCd4fGh7jKl0nOp3rSt6vWx";

class SyncJobTest : public ServiceTest {
 protected:
  // Fetches the authorize URL, takes everything after "state=" (6 characters) as the state, and
  // posts it with answer allow; a 303 redirect means the connection was accepted.
  void connectNotion(const std::string& token) {
    const std::string url = get("/notion/auth", {}, token).data().value("url", "");
    httplib::Client client("127.0.0.1", service_->port());
    auto answer = client.Post("/c/api/notion/authorize",
                              httplib::Params{{"state", url.substr(url.find("state=") + 6)}, {"answer", "allow"}});
    ASSERT_EQ(answer->status, 303);
  }

  // The info once `field` is no longer pending (or the last pending one after five seconds).
  json settled(const std::string& path, const std::string& field, const std::string& token) {
    // Polls up to 100 times, 50 ms apart (about five seconds), because the sync job runs in the
    // background after the bind returns.
    json info;
    for (int i = 0; i < 100; ++i) {
      info = get(path, {}, token).data();
      if (info.value(field, "") != "pending") break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return info;
  }

  // The titles a stand-in destination holds for a user, in id order.
  std::vector<std::string> received(const std::string& destination, const std::string& kind) {
    // Reads the destination's stored items straight from the database. Each row is "email:title"
    // and rows are sorted by email, then item id, so the expected vectors follow creation order.
    SQLite::Database db((dataDir_ / "library.sqlite3").string(), SQLite::OPEN_READONLY);
    SQLite::Statement rows(db,
                           "SELECT u.email || ':' || i.title FROM stand_in_synced_items i JOIN users u ON "
                           "u.id = i.user_id WHERE i.destination = ? AND i.item_kind = ? ORDER BY u.email, i.item_id");
    rows.bind(1, destination);
    rows.bind(2, kind);
    std::vector<std::string> titles;
    while (rows.executeStep()) titles.push_back(rows.getColumn(0).getString());
    return titles;
  }

  std::string memo(const std::string& token, const std::string& title, Fields extra = {}) {
    // insert keeps any key the caller already put in extra and only adds the memo's type, content
    // and title.
    extra.insert({{"type", "2"}, {"content", "memo text"}, {"title", title}});
    return addCard(token, extra);
  }
};

// The selection is starred cards plus the "Reading" folder. Sent are "starred" and "in folder", a
// count of 2. Left out are "elsewhere", the starred card in the recycle bin, and the other user's
// starred card.
TEST_F(SyncJobTest, NotionCardSyncGoesFromPendingToDoneWithTheSelectedOwnCardsOnly) {
  const std::string other = signIn("other@example.org");
  (void)memo(other, "theirs starred", {{"starTarget", "true"}});
  connectNotion(token_);
  const std::string folder = post("/group/new", {{"groupName", "Reading"}}, token_).data().value("groupId", "");
  (void)memo(token_, "starred", {{"starTarget", "true"}});
  (void)memo(token_, "in folder", {{"groupId", folder}});
  (void)memo(token_, "elsewhere");
  const auto binned = memo(token_, "binned", {{"starTarget", "true"}});
  // Moves the card to the recycle bin while it stays starred, so the sync must skip binned cards.
  ASSERT_EQ(post("/search_engine/delete/" + binned, {}, token_).code(), 200);

  ASSERT_EQ(post("/notionSync/collection/database/bindAndSync",
                 {{"databaseId", "standin-collections"},
                  {"databaseName", "C"},
                  {"syncAll", "false"},
                  {"starTarget", "true"},
                  {"groupIds", folder},
                  {"reset", "false"}},
                 token_)
                .code(),
            200);
  const auto info = settled("/notionSync/info", "collectionsLastSyncResult", token_);
  EXPECT_EQ(info["collectionsLastSyncResult"], "success");
  EXPECT_EQ(info["collectionsLastSyncCount"], 2);
  EXPECT_EQ(info["collectionsLastSyncErrorMsg"], "");
  EXPECT_GT(info["collectionsLastSyncTime"].get<std::int64_t>(), 0);
  EXPECT_EQ(received("notion:standin-collections", "card"),
            (std::vector<std::string>{"owner@example.org:starred", "owner@example.org:in folder"}));

  // Syncing everything sends every card of the user's, still none of the other user's.
  ASSERT_EQ(post("/notionSync/collection/database/bindAndSync",
                 {{"databaseId", "standin-reading-notes"}, {"databaseName", "R"}, {"syncAll", "true"}}, token_)
                .code(),
            200);
  // syncAll sends the owner's three live cards: starred, in folder and elsewhere. The binned card
  // and the other user's card are still left out.
  EXPECT_EQ(settled("/notionSync/info", "collectionsLastSyncResult", token_)["collectionsLastSyncCount"], 3);
  EXPECT_EQ(received("notion:standin-reading-notes", "card").size(), 3U);
  for (const auto& title : received("notion:standin-reading-notes", "card")) {
    EXPECT_TRUE(title.starts_with("owner@example.org:")) << title;
  }
}

TEST_F(SyncJobTest, MarksReachNotionAndReadwiseAndAResetReplacesWhatReadwiseHeld) {
  const std::string other = signIn("other@example.org");
  addMark(other, memo(other, "their card"), "their passage");
  const auto card = memo(token_, "my card");
  addMark(token_, card, "first passage");

  connectNotion(token_);
  ASSERT_EQ(post("/notionSync/annotation/database/bindAndSync",
                 {{"databaseId", "standin-annotations"}, {"databaseName", "A"}, {"reset", "false"}}, token_)
                .code(),
            200);
  EXPECT_EQ(settled("/notionSync/info", "annotationsLastSyncResult", token_)["annotationsLastSyncResult"], "success");
  // The stored title is the card's title, "my card", not the passage text; the other user's mark
  // is absent.
  EXPECT_EQ(received("notion:standin-annotations", "mark"), (std::vector<std::string>{"owner@example.org:my card"}));

  ASSERT_EQ(post("/readwiseSync/bindAndSync", {{"token", kReadwiseToken}}, token_).code(), 200);
  auto info = settled("/readwiseSync/info", "lastSyncResult", token_);
  EXPECT_EQ(info["lastSyncResult"], "success");
  // Only the owner's one mark reaches Readwise.
  EXPECT_EQ(info["lastSyncCount"], 1);

  // A mark whose card went to the recycle bin is no longer sent, and the reset drops it.
  ASSERT_EQ(post("/search_engine/delete/" + card, {}, token_).code(), 200);
  ASSERT_EQ(post("/readwiseSync/reset", {}, token_).code(), 200);
  info = settled("/readwiseSync/info", "lastSyncResult", token_);
  EXPECT_EQ(info["lastSyncResult"], "success");
  EXPECT_EQ(info["lastSyncCount"], 0);
  EXPECT_TRUE(received("readwise", "mark").empty());
}

TEST_F(SyncJobTest, APendingSyncLeftByTheLastRunIsTakenUpAtStart) {
  connectNotion(token_);
  (void)memo(token_, "a card");
  // Stops the service so the direct database writes below run while no sync job is active.
  service_.reset();
  {
    // As if the service had stopped between binding and running the job.
    auto db = store::Database::create(dataDir_ / "library.sqlite3");
    ASSERT_TRUE(db);
    const auto user = store::findUserByAddress(**db, "owner@example.org");
    ASSERT_TRUE(user);
    store::setCollectionSelection(**db, user->id, {true, false, ""});
    store::bindNotionDatabase(**db, user->id, store::NotionKind::Collections, "standin-collections", false,
                              store::nowMs());
  }
  // The binding written while stopped is still pending, so the restarted service runs it; the
  // count of 1 is the single memo.
  restartService();
  const auto info = settled("/notionSync/info", "collectionsLastSyncResult", token_);
  EXPECT_EQ(info["collectionsLastSyncResult"], "success");
  EXPECT_EQ(info["collectionsLastSyncCount"], 1);
}

// A destination that refuses every batch, as an outside service would.
class RefusingDestination : public sync::SyncDestination {
 public:
  // Ignores the user and the batch and fails every send, so the worker must record the message as
  // the run's error.
  std::expected<void, std::string> send(std::int64_t, const sync::SyncBatch&) override {
    return std::unexpected("Readwise refused the token");
  }
};

// A destination still busy when the service stops, as a slow outside service would be.
class StallingDestination : public sync::SyncDestination {
 public:
  explicit StallingDestination(work::WorkQueue& queue) : queue_(queue) {}
  std::expected<void, std::string> send(std::int64_t, const sync::SyncBatch&) override {
    // Set before the wait so the test knows the run is inside send when it stops the queue.
    started = true;
    (void)queue_.sleepFor(std::chrono::minutes(1));
    return std::unexpected("The sync was interrupted; please try again.");
  }
  // Atomic because the worker thread writes it while the test thread polls it.
  std::atomic<bool> started = false;

 private:
  work::WorkQueue& queue_;
};

class SyncWorkerTest : public ::testing::Test {
 protected:
  // Uses its own database in a temporary directory, with no running service; connecting Readwise
  // leaves the sync pending for the worker to take.
  void SetUp() override {
    std::filesystem::create_directories(dir_);
    db_ = std::move(*store::Database::create(dir_ / "library.sqlite3"));
    user_ = *store::createUser(*db_, {"reader@example.org", "", "Reader", ""});
    store::connectReadwise(*db_, user_, "sealed", store::nowMs());
    ASSERT_EQ(store::readwiseSync(*db_, user_)->lastSyncResult, "pending");
  }
  void TearDown() override {
    db_.reset();
    std::filesystem::remove_all(dir_);
  }

  // The process id in the directory name keeps test processes running at the same time apart.
  const std::filesystem::path dir_ =
      std::filesystem::temp_directory_path() / ("vantu-sync-" + std::to_string(::getpid()));
  std::unique_ptr<store::Database> db_;
  std::int64_t user_ = 0;
};

TEST_F(SyncWorkerTest, AFailedRunIsRecordedWithItsMessage) {
  work::WorkQueue queue("sync", 1, 10);
  RefusingDestination refusing;
  sync::SyncWorker worker(*db_, queue, refusing, refusing);
  worker.enqueue(user_, store::SyncTarget::Readwise);
  std::optional<store::ReadwiseSync> state;
  // Polls for up to two seconds (100 × 20 ms) until the run leaves "pending".
  for (int i = 0; i < 100; ++i) {
    state = store::readwiseSync(*db_, user_);
    if (state->lastSyncResult != "pending") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Stops the worker before the checks, so nothing changes the state under them.
  queue.stop();
  EXPECT_EQ(state->lastSyncResult, "fail");
  EXPECT_EQ(state->lastSyncError, "Readwise refused the token");
  EXPECT_TRUE(state->lastSyncTime.has_value());
}

TEST_F(SyncWorkerTest, ARunCutShortByAStopStaysPendingForTheNextStart) {
  work::WorkQueue queue("sync", 1, 10);
  StallingDestination stalling(queue);
  sync::SyncWorker worker(*db_, queue, stalling, stalling);
  worker.enqueue(user_, store::SyncTarget::Readwise);
  // Waits up to two seconds for the run to enter send before stopping the queue.
  for (int i = 0; i < 200 && !stalling.started; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(stalling.started);
  queue.stop();
  // A run cut off by the stop keeps its pending state and stays in pendingSyncs, which is what
  // lets the next start take it up.
  EXPECT_EQ(store::readwiseSync(*db_, user_)->lastSyncResult, "pending");
  ASSERT_EQ(store::pendingSyncs(*db_).size(), 1U);
  EXPECT_EQ(store::pendingSyncs(*db_)[0].target, store::SyncTarget::Readwise);
}

}  // namespace
}  // namespace vantu::testing
