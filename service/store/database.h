// A data directory's SQLite database: one writing connection and a pool of
// reading ones (WAL lets them read while the writer writes). Store functions
// run their SQL inside locked() or reading(), which hand them a connection.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>

namespace vantu::store {

enum class DatabaseError { OpenFailed, MigrationFailed };

class Database {
 public:
  // Opens or creates the file, turns on WAL and foreign keys, applies migrations.
  // At most `readers` reading connections are opened, each when first needed.
  [[nodiscard]] static std::expected<std::unique_ptr<Database>, DatabaseError> create(
      const std::filesystem::path& file, std::size_t readers = defaultReaders());

  // The writing connection, one caller at a time: writes, and reads whose
  // answer decides a write (keep those in one transaction here).
  template <class F>
  decltype(auto) locked(F&& work) {
    std::scoped_lock lock(mutex_);
    return work(db_);
  }

  // A reading connection of the pool; it sees every write committed before the
  // work starts. Nested calls on one thread reuse the connection they hold.
  template <class F>
  decltype(auto) reading(F&& work) {
    Lease lease(*this);
    return work(lease.connection());
  }

  // One per handler thread of the HTTP server, so no request waits for a reader.
  [[nodiscard]] static std::size_t defaultReaders();

 private:
  class Lease {
   public:
    explicit Lease(Database& db);
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    SQLite::Database& connection() { return *connection_; }

   private:
    Database& db_;
    SQLite::Database* connection_;
    bool owner_;
    // What this thread held before, put back when the lease ends.
    const Database* previousOwner_ = nullptr;
    SQLite::Database* previousConnection_ = nullptr;
  };

  Database(const std::filesystem::path& file, std::size_t readers);
  SQLite::Database* acquireReader();
  void releaseReader(SQLite::Database* reader);

  std::filesystem::path file_;
  std::recursive_mutex mutex_;
  SQLite::Database db_;
  std::mutex poolMutex_;
  std::condition_variable readerFree_;
  std::size_t maxReaders_;
  std::vector<std::unique_ptr<SQLite::Database>> readers_;
  std::vector<SQLite::Database*> idleReaders_;
};

// Milliseconds since the epoch; every stored time uses it.
[[nodiscard]] std::int64_t nowMs();
// "YYYY-MM-DDTHH:mm:ss:SSS+00:00" in UTC, the wire form of times.
[[nodiscard]] std::string wireTime(std::int64_t ms);
// The start of the current day in the service's local time zone.
[[nodiscard]] std::int64_t localMidnightMs();

}  // namespace vantu::store
