// The connection pool: reads run beside a write and see what was committed
// before they started; nested reads and more readers than connections finish.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <random>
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

}  // namespace
}  // namespace vantu::testing
