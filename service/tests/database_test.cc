// The connection pool: reads run beside a write and see what was committed
// before they started; nested reads and more readers than connections finish.
// Reused statements start clean whatever their last use left behind.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>

#include "store/database.h"

namespace vantu::testing {
namespace {

using namespace std::chrono_literals;

class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("vantu-db-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::unique_ptr<store::Database> open(std::size_t readers) {
    auto db = std::move(store::Database::create(dir_ / "library.sqlite3", readers).value());
    db->locked([](SQLite::Database& c) { c.exec("CREATE TABLE IF NOT EXISTS t (v INTEGER)"); });
    return db;
  }
  static void insert(store::Database& db, int v) {
    db.locked([&](SQLite::Database& c) { c.exec("INSERT INTO t VALUES (" + std::to_string(v) + ")"); });
  }
  static std::int64_t count(SQLite::Database& c) { return c.execAndGet("SELECT COUNT(*) FROM t").getInt64(); }

  std::filesystem::path dir_;
};

TEST_F(DatabaseTest, AReadInProgressNeitherBlocksAWriteNorSeesIt) {
  auto db = open(2);
  for (int i = 0; i < 100; ++i) insert(*db, i);
  std::promise<void> reading, written;
  auto reader = std::async(std::launch::async, [&] {
    return db->reading([&](SQLite::Database& c) {
      // A statement part-way through holds the read transaction open.
      SQLite::Statement rows(c, "SELECT v FROM t ORDER BY v");
      EXPECT_TRUE(rows.executeStep());
      reading.set_value();
      written.get_future().wait();
      std::int64_t seen = 1;
      while (rows.executeStep()) ++seen;
      return seen;
    });
  });
  reading.get_future().wait();
  const auto start = std::chrono::steady_clock::now();
  insert(*db, 100);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << "the write waited for the read";
  // The next read sees the write at once.
  EXPECT_EQ(db->reading(count), 101);
  written.set_value();
  EXPECT_EQ(reader.get(), 100) << "the read in progress kept its moment";
}

TEST_F(DatabaseTest, NestedReadsOnOneThreadShareTheirConnection) {
  auto db = open(1);
  insert(*db, 1);
  // With one connection, an inner read taking a second one would wait forever.
  auto inner = std::async(std::launch::async, [&] {
    return db->reading([&](SQLite::Database& outer) {
      return db->reading([&](SQLite::Database& nested) { return &outer == &nested && count(nested) == 1; });
    });
  });
  ASSERT_EQ(inner.wait_for(10s), std::future_status::ready);
  EXPECT_TRUE(inner.get());
}

TEST_F(DatabaseTest, ManyThreadsShareFewReadersBesideAWriter) {
  auto db = open(2);
  std::atomic<bool> stop = false;
  std::atomic<int> written = 0;
  std::thread writer([&] {
    for (int i = 0; i < 200; ++i) {
      insert(*db, i);
      written = i + 1;
    }
    stop = true;
  });
  std::vector<std::future<bool>> readers;
  for (int r = 0; r < 8; ++r) {
    readers.push_back(std::async(std::launch::async, [&] {
      bool ordered = true;
      while (!stop) {
        // What was acknowledged before the read started is there.
        const int acknowledged = written;
        ordered &= db->reading(count) >= acknowledged;
      }
      return ordered;
    }));
  }
  writer.join();
  for (auto& reader : readers) EXPECT_TRUE(reader.get());
  EXPECT_EQ(db->reading(count), 200);
}

// Writes queued while a group commits go into the next group together; one that
// fails is undone alone and its caller gets its exception.
TEST_F(DatabaseTest, GroupedWritesCommitTogetherAndFailAlone) {
  auto db = open(2);
  std::promise<void> firstRunning, othersQueued;
  auto first = std::async(std::launch::async, [&] {
    return db->grouped([&](SQLite::Database& c) {
      c.exec("INSERT INTO t VALUES (0)");
      firstRunning.set_value();
      othersQueued.get_future().wait();
      return 0;
    });
  });
  firstRunning.get_future().wait();
  std::vector<std::future<std::int64_t>> writes;
  for (int v = 1; v <= 8; ++v) {
    writes.push_back(std::async(std::launch::async, [&db, v] {
      return db->grouped([v](SQLite::Database& c) -> std::int64_t {
        c.exec("INSERT INTO t VALUES (" + std::to_string(v) + ")");
        if (v == 4) throw std::runtime_error("refused");
        return c.getLastInsertRowid();
      });
    }));
  }
  // Nothing of the queued writes is visible before their group commits.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(db->reading(count), 0);
  othersQueued.set_value();
  EXPECT_EQ(first.get(), 0);
  std::set<std::int64_t> rowids;
  for (int v = 1; v <= 8; ++v) {
    if (v == 4) {
      EXPECT_THROW(writes[v - 1].get(), std::runtime_error);
    } else {
      rowids.insert(writes[v - 1].get());
    }
  }
  EXPECT_EQ(rowids.size(), 7u) << "each write returns its own result";
  EXPECT_EQ(db->reading(count), 8);
  EXPECT_EQ(
      db->reading([](SQLite::Database& c) { return c.execAndGet("SELECT COUNT(*) FROM t WHERE v = 4").getInt(); }), 0);
}

// A write that fails inside the transaction leaves the group able to commit, and
// a later group starts clean.
TEST_F(DatabaseTest, AGroupedWriteThatBreaksItsStatementIsUndone) {
  auto db = open(1);
  EXPECT_THROW(db->grouped([](SQLite::Database& c) {
    c.exec("INSERT INTO t VALUES (1)");
    c.exec("INSERT INTO no_such_table VALUES (1)");
    return 0;
  }),
               SQLite::Exception);
  EXPECT_EQ(db->grouped([](SQLite::Database& c) {
    c.exec("INSERT INTO t VALUES (2)");
    return 2;
  }),
            2);
  EXPECT_EQ(db->reading([](SQLite::Database& c) { return c.execAndGet("SELECT group_concat(v) FROM t").getString(); }),
            "2");
}

// A statement put back with a row still pending must not keep its read open:
// the connection's next read would be stuck at that moment.
TEST_F(DatabaseTest, AStatementPutBackMidStepLeavesTheReaderCurrent) {
  auto db = open(1);
  for (int i = 0; i < 3; ++i) insert(*db, i);
  const char* kRows = "SELECT v FROM t ORDER BY v";
  db->reading([&](SQLite::Database& c) {
    auto rows = store::prepared(c, kRows);
    EXPECT_TRUE(rows->executeStep());
  });
  insert(*db, 3);
  EXPECT_EQ(db->reading(count), 4);
  // And its next use starts from the first row.
  EXPECT_EQ(db->reading([&](SQLite::Database& c) {
    auto rows = store::prepared(c, kRows);
    rows->executeStep();
    return rows->getColumn(0).getInt64();
  }),
            0);
}

TEST_F(DatabaseTest, AReusedStatementForgetsItsLastUse) {
  auto db = open(1);
  db->locked([](SQLite::Database& c) { c.exec("CREATE TABLE u (k INTEGER UNIQUE, note TEXT)"); });
  const char* kInsert = "INSERT INTO u (k, note) VALUES (?, ?)";
  struct Case {
    const char* name;
    int key;
    std::optional<std::string> note;  // unbound when absent
    bool fails;
  };
  const std::vector<Case> cases = {
      {"first use", 1, "one", false},
      {"a step that fails", 1, "again", true},
      {"after the failure", 2, "two", false},
      {"the note left unbound", 3, std::nullopt, false},
  };
  for (const auto& use : cases) {
    SCOPED_TRACE(use.name);
    const auto run = [&] {
      db->locked([&](SQLite::Database& c) {
        auto insertRow = store::prepared(c, kInsert);
        insertRow->bind(1, use.key);
        if (use.note) insertRow->bind(2, *use.note);
        insertRow->exec();
      });
    };
    if (use.fails) {
      EXPECT_THROW(run(), SQLite::Exception);
    } else {
      EXPECT_NO_THROW(run());
    }
  }
  const auto notes = db->reading([](SQLite::Database& c) {
    std::vector<std::string> seen;
    SQLite::Statement rows(c, "SELECT k || ':' || IFNULL(note, 'null') FROM u ORDER BY k");
    while (rows.executeStep()) seen.push_back(rows.getColumn(0).getString());
    return seen;
  });
  EXPECT_EQ(notes, (std::vector<std::string>{"1:one", "2:two", "3:null"}));
}

// The same query while its statement is on loan (a row's own lookup) gets
// a statement of its own.
TEST_F(DatabaseTest, TheSameQueryNestedRunsOnItsOwnStatement) {
  auto db = open(1);
  for (int i = 1; i <= 3; ++i) insert(*db, i);
  const char* kAtLeast = "SELECT v FROM t WHERE v >= ? ORDER BY v";
  const auto pairs = db->reading([&](SQLite::Database& c) {
    std::vector<std::string> seen;
    auto outer = store::prepared(c, kAtLeast);
    outer->bind(1, 1);
    while (outer->executeStep()) {
      const auto v = outer->getColumn(0).getInt64();
      auto inner = store::prepared(c, kAtLeast);
      inner->bind(1, v);
      while (inner->executeStep()) seen.push_back(std::to_string(v) + std::to_string(inner->getColumn(0).getInt64()));
    }
    return seen;
  });
  EXPECT_EQ(pairs, (std::vector<std::string>{"11", "12", "13", "22", "23", "33"}));
}

TEST_F(DatabaseTest, TheCacheKeepsTheStatementsReturnedLast) {
  auto db = open(1);
  insert(*db, 7);
  db->locked([](SQLite::Database& c) {
    store::StatementCache cache(2);
    const std::vector<std::string> queries = {"SELECT v FROM t", "SELECT v + 1 FROM t", "SELECT v + 2 FROM t"};
    for (const auto& sql : queries) cache.giveBack(cache.take(c, sql));
    EXPECT_EQ(cache.idle(), 2u);
    // The first was let go (prepared again, nothing idle taken); each still runs.
    const std::vector<std::size_t> idleAfter = {2, 1, 0};
    for (std::size_t i = 0; i < queries.size(); ++i) {
      auto statement = cache.take(c, queries[i]);
      EXPECT_EQ(cache.idle(), idleAfter[i]) << queries[i];
      ASSERT_TRUE(statement->executeStep());
      EXPECT_EQ(statement->getColumn(0).getInt64(), 7 + static_cast<std::int64_t>(i));
    }
  });
}

}  // namespace
}  // namespace vantu::testing
