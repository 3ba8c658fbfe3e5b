#include "store/database.h"

#include <chrono>
#include <ctime>
#include <stdexcept>

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <spdlog/spdlog.h>

#include "store/migrations.h"
#include "store/word_tokenizer.h"

namespace vantu::store {
namespace {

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

}  // namespace

Database::Database(const std::filesystem::path& file)
    : db_(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_FULLMUTEX) {}

std::expected<std::unique_ptr<Database>, DatabaseError> Database::create(const std::filesystem::path& file) {
  std::unique_ptr<Database> database;
  try {
    database.reset(new Database(file));
    // First, so a second connection opening while another writes waits instead of failing.
    database->db_.exec("PRAGMA busy_timeout = 5000");
    database->db_.exec("PRAGMA journal_mode = WAL");
    // FULL: a commit is on disk before the write is acknowledged, so an acknowledged
    // write survives power loss too, not only a crash of the process (NORMAL in WAL mode).
    database->db_.exec("PRAGMA synchronous = FULL");
    database->db_.exec("PRAGMA foreign_keys = ON");
    // Room for the indexes and the full-text index's busiest pages of a large library.
    database->db_.exec("PRAGMA cache_size = -32768");
    if (!registerWordTokenizer(database->db_.getHandle())) throw std::runtime_error("no full-text search in SQLite");
  } catch (const std::exception& e) {
    spdlog::error("cannot open {}: {}", file.string(), e.what());
    return std::unexpected(DatabaseError::OpenFailed);
  }
  if (!migrate(database->db_)) return std::unexpected(DatabaseError::MigrationFailed);
  return database;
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
  local.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&local)) * 1000;
}

}  // namespace vantu::store
