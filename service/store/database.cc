/*
 * Implements Database: opening and migrating the file, a pool of read-only connections leased per
 * thread, group commits of short writes, and per-thread statement scopes that let prepared() reuse
 * statements. create configures the writing connection and runs migrate before it returns the
 * database. runGrouped queues writes, and one thread takes the whole queue; commitGroup then runs
 * each write in its own savepoint of one IMMEDIATE transaction, under the writer mutex that
 * locked() also takes. Lease and StatementScope keep thread_local chains, so nested reading()
 * calls and prepared() find the connection and cache in use on the current thread.
 */
#include "store/database.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <stdexcept>
#include <thread>

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <spdlog/spdlog.h>

#include "store/migrations.h"
#include "store/word_tokenizer.h"

namespace vantu::store {
namespace {

// Applies, in order, every migration whose name is not yet in schema_migrations. Each migration
// and its marker row share one transaction, so a failed migration leaves neither behind and is
// tried again on the next open. The loop stops at the first failure, and later migrations stay
// unapplied.
bool migrate(SQLite::Database& db) {
  db.exec("CREATE TABLE IF NOT EXISTS schema_migrations (name TEXT PRIMARY KEY, applied INTEGER NOT NULL)");
  for (const auto& migration : migrations()) {
    SQLite::Statement seen(db, "SELECT 1 FROM schema_migrations WHERE name = ?");
    seen.bind(1, std::string(migration.name));
    if (seen.executeStep()) continue;
    try {
      SQLite::Transaction tx(db, SQLite::TransactionBehavior::IMMEDIATE);
      db.exec(std::string(migration.sql));
      SQLite::Statement mark(db, "INSERT INTO schema_migrations (name, applied) VALUES (?, ?)");
      mark.bind(1, std::string(migration.name));
      mark.bind(2, static_cast<int64_t>(nowMs()));
      mark.exec();
      tx.commit();
      spdlog::info("applied migration {}", migration.name);
    } catch (const std::exception& e) {
      spdlog::error("migration {} failed: {}", migration.name, e.what());
      return false;
    }
  }
  return true;
}

// Pages kept per connection (negative: KiB). The writer's cache serves the
// index pages writes touch; each reader keeps less, as they add up.
constexpr const char* kWriterCache = "PRAGMA cache_size = -32768";
constexpr const char* kReaderCache = "PRAGMA cache_size = -8192";
// Statements kept idle per connection: more than the request paths use most.
constexpr std::size_t kCachedStatements = 64;

}  // namespace

// Only the writing connection opens here; readers open later in acquireReader. maxReaders_ is at
// least 1, so the pool can always open a reader.
Database::Database(const std::filesystem::path& file, std::size_t readers)
    : file_(file),
      db_(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_FULLMUTEX),
      writerStatements_(kCachedStatements),
      maxReaders_(std::max<std::size_t>(1, readers)) {}

// With 4 hardware threads this gives 24. If hardware_concurrency reports 0, it gives 8.
std::size_t Database::defaultReaders() { return std::max<std::size_t>(8, 6 * std::thread::hardware_concurrency()); }

std::expected<std::unique_ptr<Database>, DatabaseError> Database::create(const std::filesystem::path& file,
                                                                         std::size_t readers) {
  std::unique_ptr<Database> database;
  try {
    // The constructor is private, hence new rather than make_unique.
    database.reset(new Database(file, readers));
    // First, so a second connection opening while another writes waits instead of failing.
    database->db_.exec("PRAGMA busy_timeout = 5000");
    database->db_.exec("PRAGMA journal_mode = WAL");
    // FULL: a commit is on disk before the write is acknowledged, so an acknowledged
    // write survives power loss too, not only a crash of the process (NORMAL in WAL mode).
    database->db_.exec("PRAGMA synchronous = FULL");
    database->db_.exec("PRAGMA foreign_keys = ON");
    database->db_.exec(kWriterCache);
    // The writer registers the tokenizer as well. A failure here takes the catch below and becomes
    // OpenFailed.
    if (!registerWordTokenizer(database->db_.getHandle())) throw std::runtime_error("no full-text search in SQLite");
  } catch (const std::exception& e) {
    spdlog::error("cannot open {}: {}", file.string(), e.what());
    return std::unexpected(DatabaseError::OpenFailed);
  }
  if (!migrate(database->db_)) return std::unexpected(DatabaseError::MigrationFailed);
  return database;
}

void Database::runGrouped(GroupedWrite& write) {
  std::vector<GroupedWrite*> group;
  {
    std::unique_lock lock(groupMutex_);
    waitingWrites_.push_back(&write);
    // A thread wakes when another thread has committed its write, or when no group is committing.
    // In the second case it becomes the committer and takes every queued write, its own included.
    // Example: while A commits alone, B and C queue; when A finishes, whichever wakes first takes
    // [B, C], and the other waits until its write is marked done.
    groupDone_.wait(lock, [&] { return write.done || !groupCommitting_; });
    if (!write.done) {
      groupCommitting_ = true;
      group.swap(waitingWrites_);
    }
  }
  if (!group.empty()) {
    // commitGroup runs without groupMutex_, so new writes can queue for the next group meanwhile.
    commitGroup(group);
    {
      std::lock_guard lock(groupMutex_);
      for (auto* each : group) each->done = true;
      groupCommitting_ = false;
    }
    groupDone_.notify_all();
  }
  // Each thread rethrows only its own write's failure.
  if (write.failure) std::rethrow_exception(write.failure);
}

void Database::commitGroup(const std::vector<GroupedWrite*>& group) {
  std::scoped_lock writer(mutex_);
  const StatementScope scope(db_, writerStatements_);
  try {
    // If begin or commit throws, the transaction is rolled back and the catch below gives that
    // exception to every write without a failure of its own.
    SQLite::Transaction tx(db_, SQLite::TransactionBehavior::IMMEDIATE);
    for (auto* write : group) {
      db_.exec("SAVEPOINT grouped_write");
      try {
        write->work(db_);
      } catch (...) {
        write->failure = std::current_exception();
        // ROLLBACK TO undoes only this write and leaves the savepoint open, so RELEASE follows in
        // both cases and the other writes keep their changes.
        db_.exec("ROLLBACK TO grouped_write");
      }
      db_.exec("RELEASE grouped_write");
    }
    tx.commit();
  } catch (...) {
    // Nothing of the group was committed.
    for (auto* write : group)
      if (!write->failure) write->failure = std::current_exception();
  }
}

// Readers are read-only and open with NOMUTEX; a lease hands each reader to one thread at a time.
Database::Reader::Reader(const std::filesystem::path& file)
    : connection(file.string(), SQLite::OPEN_READONLY | SQLite::OPEN_NOMUTEX), statements(kCachedStatements) {
  connection.exec("PRAGMA busy_timeout = 5000");
  connection.exec(kReaderCache);
  // The full-text queries parse their words with the index's tokenizer.
  if (!registerWordTokenizer(connection.getHandle())) throw std::runtime_error("no full-text search in SQLite");
}

Database::Reader* Database::acquireReader() {
  std::unique_lock lock(poolMutex_);
  // This waits only when every reader is leased and the pool is full. The reader released most
  // recently is reused first.
  readerFree_.wait(lock, [&] { return !idleReaders_.empty() || readers_.size() < maxReaders_; });
  if (!idleReaders_.empty()) {
    Reader* reader = idleReaders_.back();
    idleReaders_.pop_back();
    return reader;
  }
  // Opened on first need, so an idle service holds one connection's memory.
  readers_.push_back(std::make_unique<Reader>(file_));
  return readers_.back().get();
}

void Database::releaseReader(Reader* reader) {
  {
    std::scoped_lock lock(poolMutex_);
    idleReaders_.push_back(reader);
  }
  // The notify comes after the unlock, so the woken thread does not block on poolMutex_.
  readerFree_.notify_one();
}

thread_local const Database* Database::Lease::threadOwner = nullptr;
thread_local Database::Reader* Database::Lease::threadReader = nullptr;

// If this thread already holds a reader of this database, the lease reuses it and owner_ is false,
// so it neither acquires nor releases one. Otherwise it saves the thread's previous holding, which
// may be a reader of another Database, and puts it back at the end.
Database::Lease::Lease(Database& db) : db_(db), reader_(threadReader), owner_(threadOwner != &db) {
  if (!owner_) return;
  reader_ = db_.acquireReader();
  previousOwner_ = threadOwner;
  previousReader_ = threadReader;
  threadOwner = &db_;
  threadReader = reader_;
  scope_.emplace(reader_->connection, reader_->statements);
}

Database::Lease::~Lease() {
  if (!owner_) return;
  // The statement scope is popped before the reader returns to the pool, where another thread can
  // take it.
  scope_.reset();
  threadOwner = previousOwner_;
  threadReader = previousReader_;
  db_.releaseReader(reader_);
}

thread_local const Database::StatementScope* Database::StatementScope::innermost = nullptr;

// Scopes form a per-thread stack through outer_. They are stack objects, so they end in reverse
// order and innermost stays correct.
Database::StatementScope::StatementScope(SQLite::Database& connection, StatementCache& statements)
    : connection_(connection), statements_(statements), outer_(innermost) {
  innermost = this;
}

Database::StatementScope::~StatementScope() { innermost = outer_; }

StatementCache* Database::StatementScope::cacheOf(const SQLite::Database& connection) {
  // Searching runs from the innermost scope outward, and the first scope holding this connection
  // wins.
  for (const StatementScope* scope = innermost; scope; scope = scope->outer_) {
    if (&scope->connection_ == &connection) return &scope->statements_;
  }
  return nullptr;
}

Prepared prepared(SQLite::Database& db, const std::string& sql) {
  StatementCache* cache = Database::StatementScope::cacheOf(db);
  // Without a scope on this thread, the statement is new and is owned only by this Prepared.
  if (!cache) return Prepared(std::make_unique<SQLite::Statement>(db, sql), nullptr);
  return Prepared(cache->take(db, sql), cache);
}

std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string wireTime(std::int64_t ms) {
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d:%03d+00:00", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms % 1000));
  return text;
}

std::int64_t localMidnightMs() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  local.tm_hour = local.tm_min = local.tm_sec = 0;
  // A value of -1 lets mktime decide whether daylight saving applies at midnight. mktime returns
  // seconds, hence the multiplication by 1000.
  local.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&local)) * 1000;
}

}  // namespace vantu::store
