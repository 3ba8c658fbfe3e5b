// The one SQLite connection of a data directory. Store functions run their SQL
// inside locked(), which serialises access (the connection is not shared
// between threads otherwise) and gives them the connection.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include <SQLiteCpp/Database.h>

namespace vantu::store {

enum class DatabaseError { OpenFailed, MigrationFailed };

class Database {
 public:
  // Opens or creates the file, turns on WAL and foreign keys, applies migrations.
  [[nodiscard]] static std::expected<std::unique_ptr<Database>, DatabaseError> create(
      const std::filesystem::path& file);

  template <class F>
  decltype(auto) locked(F&& work) {
    std::scoped_lock lock(mutex_);
    return work(db_);
  }

 private:
  explicit Database(const std::filesystem::path& file);
  std::recursive_mutex mutex_;
  SQLite::Database db_;
};

// Milliseconds since the epoch; every stored time uses it.
[[nodiscard]] std::int64_t nowMs();
// "YYYY-MM-DDTHH:mm:ss:SSS+00:00" in UTC, the wire form of times.
[[nodiscard]] std::string wireTime(std::int64_t ms);
// The start of the current day in the service's local time zone.
[[nodiscard]] std::int64_t localMidnightMs();

}  // namespace vantu::store
