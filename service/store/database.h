// A data directory's SQLite database: one writing connection and a pool of
// reading ones (WAL lets them read while the writer writes). Store functions
// run their SQL inside locked() or reading(), which hand them a connection, and
// take their statements from prepared(), which reuses them per connection.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "store/statement_cache.h"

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
    const StatementScope scope(db_, writerStatements_);
    return work(db_);
  }

  // The writing connection for a short write that shares one transaction, and so
  // one commit and its sync, with the writes other threads ask for meanwhile. The
  // work runs in a savepoint of that transaction and must not begin its own;
  // what it returns is returned once the transaction has committed. If it
  // throws, its changes alone are undone and the exception is rethrown. Not
  // from inside locked() or another grouped write.
  template <class F>
  auto grouped(F&& work) -> std::invoke_result_t<F&, SQLite::Database&> {
    std::optional<std::invoke_result_t<F&, SQLite::Database&>> result;
    GroupedWrite write{[&](SQLite::Database& c) { result.emplace(work(c)); }, nullptr, false};
    runGrouped(write);
    return std::move(*result);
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
  struct Reader {
    explicit Reader(const std::filesystem::path& file);
    SQLite::Database connection;
    StatementCache statements;  // declared last: finalised before the connection closes
  };

  // While it lives, prepared() on this thread takes the connection's statements
  // from its cache.
  class StatementScope {
   public:
    StatementScope(SQLite::Database& connection, StatementCache& statements);
    ~StatementScope();
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;

    // The cache of `connection` if a scope on this thread holds it.
    [[nodiscard]] static StatementCache* cacheOf(const SQLite::Database& connection);

   private:
    static thread_local const StatementScope* innermost;
    SQLite::Database& connection_;
    StatementCache& statements_;
    const StatementScope* outer_;
  };
  friend Prepared prepared(SQLite::Database& db, const std::string& sql);

  class Lease {
   public:
    explicit Lease(Database& db);
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    SQLite::Database& connection() { return reader_->connection; }

   private:
    // The reader this thread holds, and whose pool it is from.
    static thread_local const Database* threadOwner;
    static thread_local Reader* threadReader;
    Database& db_;
    Reader* reader_;
    bool owner_;
    // What this thread held before, put back when the lease ends.
    const Database* previousOwner_ = nullptr;
    Reader* previousReader_ = nullptr;
    std::optional<StatementScope> scope_;
  };

  struct GroupedWrite {
    std::function<void(SQLite::Database&)> work;
    std::exception_ptr failure;
    bool done = false;
  };
  // Queues `write`, then either waits for the thread that commits it or commits
  // everything queued itself; rethrows its failure.
  void runGrouped(GroupedWrite& write);
  void commitGroup(const std::vector<GroupedWrite*>& group);

  Database(const std::filesystem::path& file, std::size_t readers);
  Reader* acquireReader();
  void releaseReader(Reader* reader);

  std::filesystem::path file_;
  std::recursive_mutex mutex_;
  SQLite::Database db_;
  StatementCache writerStatements_;
  std::mutex groupMutex_;
  std::condition_variable groupDone_;
  std::vector<GroupedWrite*> waitingWrites_;
  bool groupCommitting_ = false;
  std::mutex poolMutex_;
  std::condition_variable readerFree_;
  std::size_t maxReaders_;
  std::vector<std::unique_ptr<Reader>> readers_;
  std::vector<Reader*> idleReaders_;
};

// A statement for `sql` on `db`, reused from the connection's cache when `db` was
// handed out by locked() or reading() on this thread (else prepared for this use only).
// It is reset when the handle goes, so keep the handle while reading its rows.
[[nodiscard]] Prepared prepared(SQLite::Database& db, const std::string& sql);

// Milliseconds since the epoch; every stored time uses it.
[[nodiscard]] std::int64_t nowMs();
// "YYYY-MM-DDTHH:mm:ss:SSS+00:00" in UTC, the wire form of times.
[[nodiscard]] std::string wireTime(std::int64_t ms);
// The start of the current day in the service's local time zone.
[[nodiscard]] std::int64_t localMidnightMs();

}  // namespace vantu::store
