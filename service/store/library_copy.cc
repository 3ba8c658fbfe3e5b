/*
 * Copies the live library to a file and back. copyDatabase takes a one-step backup under the
 * database lock, and checkCopy vets a file before it is used. blobHashesOf lists the file hashes a
 * copy refers to. replaceDatabase migrates the file, overwrites the live database with it and
 * carries one session over, while databaseBytes sizes the database on disk.
 */
#include "store/library_copy.h"

#include <set>

#include <SQLiteCpp/Backup.h>
#include <SQLiteCpp/Statement.h>
#include <spdlog/spdlog.h>

#include "store/migrations.h"

namespace vantu::store {

bool copyDatabase(Database& db, const std::filesystem::path& file) {
  try {
    // OPEN_CREATE makes the target file if it is absent. Any SQLite error here or in the backup is
    // logged and reported as false.
    SQLite::Database copy(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // Under the lock no write comes between the pages, so the copy is one moment of the library.
    db.locked([&](SQLite::Database& live) {
      SQLite::Backup backup(copy, live);
      // A step of -1 copies all pages at once.
      backup.executeStep(-1);
    });
    return true;
  } catch (const std::exception& e) {
    spdlog::error("the library could not be copied: {}", e.what());
    return false;
  }
}

std::expected<void, CopyError> checkCopy(const std::filesystem::path& file, const std::string& ownerEmail) {
  try {
    // Without OPEN_CREATE a missing file throws, which the catch reports as Corrupt.
    SQLite::Database copy(file.string(), SQLite::OPEN_READWRITE);
    // The checks run in order: integrity, the two tables, every applied migration being known
    // here, at least one migration applied, then a user with the owner's email.
    SQLite::Statement check(copy, "PRAGMA quick_check");
    if (!check.executeStep() || check.getColumn(0).getString() != "ok") return std::unexpected(CopyError::Corrupt);
    if (!copy.tableExists("schema_migrations") || !copy.tableExists("users")) {
      return std::unexpected(CopyError::NotALibrary);
    }
    std::set<std::string> known;
    for (const auto& migration : migrations()) known.emplace(migration.name);
    SQLite::Statement applied(copy, "SELECT name FROM schema_migrations");
    bool any = false;
    while (applied.executeStep()) {
      any = true;
      // A migration name this service does not know means the copy has a newer schema.
      if (!known.contains(applied.getColumn(0).getString())) return std::unexpected(CopyError::Newer);
    }
    if (!any) return std::unexpected(CopyError::NotALibrary);
    SQLite::Statement owner(copy, "SELECT 1 FROM users WHERE email = ?");
    owner.bind(1, ownerEmail);
    if (!owner.executeStep()) return std::unexpected(CopyError::NoOwner);
    return {};
  } catch (const std::exception& e) {
    spdlog::warn("a library copy was refused: {}", e.what());
    return std::unexpected(CopyError::Corrupt);
  }
}

std::vector<std::string> blobHashesOf(const std::filesystem::path& file) {
  SQLite::Database copy(file.string(), SQLite::OPEN_READONLY);
  // DISTINCT lists each hash once. Errors opening or reading the file throw to the caller, since
  // nothing here catches them.
  SQLite::Statement rows(copy, "SELECT DISTINCT blob_hash FROM files");
  std::vector<std::string> hashes;
  while (rows.executeStep()) hashes.push_back(rows.getColumn(0).getString());
  return hashes;
}

std::expected<void, CopyError> replaceDatabase(Database& db, const std::filesystem::path& file,
                                               const std::string& ownerEmail, const std::string& keptSessionHash) {
  try {
    // Opening it as a library applies the migrations an older copy lacks.
    if (!Database::create(file)) return std::unexpected(CopyError::Failed);
    SQLite::Database copy(file.string(), SQLite::OPEN_READONLY);
    return db.locked([&](SQLite::Database& live) -> std::expected<void, CopyError> {
      // The kept session's times are read before the backup, because the backup overwrites the
      // sessions table with the copy's.
      SQLite::Statement session(live, "SELECT create_time, expire_time FROM sessions WHERE token_hash = ?");
      session.bind(1, keptSessionHash.data(), static_cast<int>(keptSessionHash.size()));
      const bool keep = session.executeStep();
      const std::int64_t created = keep ? session.getColumn(0).getInt64() : 0;
      const std::int64_t expires = keep ? session.getColumn(1).getInt64() : 0;
      // reset ends the read, so no query is open on the live connection while the backup replaces
      // its pages.
      session.reset();
      SQLite::Backup backup(live, copy);
      backup.executeStep(-1);
      if (keep) {
        // The session is reattached to the id the owner's email has in the restored library. If no
        // such user exists, nothing is inserted.
        SQLite::Statement restore(live,
                                  "INSERT OR REPLACE INTO sessions (token_hash, user_id, create_time, expire_time) "
                                  "SELECT ?, id, ?, ? FROM users WHERE email = ?");
        restore.bind(1, keptSessionHash.data(), static_cast<int>(keptSessionHash.size()));
        restore.bind(2, static_cast<int64_t>(created));
        restore.bind(3, static_cast<int64_t>(expires));
        restore.bind(4, ownerEmail);
        restore.exec();
      }
      return {};
    });
  } catch (const std::exception& e) {
    spdlog::error("the library could not be restored: {}", e.what());
    return std::unexpected(CopyError::Failed);
  }
}

std::uintmax_t databaseBytes(Database& db) {
  const std::string file = db.locked([](SQLite::Database& c) { return c.getFilename(); });
  std::uintmax_t total = 0;
  // Adds the main file and its write-ahead log, and a file that cannot be sized, such as an absent
  // log, counts as 0. Example: a 4 MB file plus a 1 MB log gives 5 MB.
  for (const auto& suffix : {"", "-wal"}) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file + suffix, ec);
    if (!ec) total += size;
  }
  return total;
}

}  // namespace vantu::store
