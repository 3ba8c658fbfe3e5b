/*
 * Stores and checks hashed verification codes for an address and purpose. Each call runs on the
 * writing connection inside db.locked, one caller at a time, so the counts a decision reads and
 * the insert or update it leads to are not split by another writer. storeCode applies the daily
 * budget and the pause before it records a code and its expiry. checkCode compares a hash with the
 * newest live code and updates that row's used flag or attempt count.
 */
#include "store/codes.h"

#include <cstring>

#include <SQLiteCpp/Statement.h>

namespace vantu::store {

std::expected<void, CodeError> storeCode(Database& db, const std::string& target, CodePurpose purpose,
                                         const std::string& codeHash) {
  return db.locked([&](SQLite::Database& c) -> std::expected<void, CodeError> {
    const std::int64_t now = nowMs();
    // The day's budget counts every code to the address; the pause only codes of the same kind.
    SQLite::Statement recent(c,
                             "SELECT COUNT(*), IFNULL(MAX(CASE WHEN purpose = ? THEN create_time END), 0) FROM codes "
                             "WHERE target = ? AND create_time > ?");
    recent.bind(1, static_cast<int>(purpose));
    recent.bind(2, target);
    // The window is the last 24 hours: 86,400,000 ms before now.
    recent.bind(3, static_cast<int64_t>(now - 24 * 3600 * 1000));
    recent.executeStep();
    // The daily check runs first, so an address already at kCodesPerDay codes gets DailyLimit even
    // when its last code is also too recent.
    if (recent.getColumn(0).getInt() >= kCodesPerDay) return std::unexpected(CodeError::DailyLimit);
    // IFNULL turns "no code of this purpose in the window" into 0, which never passes the test. A
    // code created 30 s ago has create_time = now - 30000, which is greater than now - 60000, so
    // the result is TooSoon.
    if (recent.getColumn(1).getInt64() > now - kCodeIntervalMs) {
      return std::unexpected(CodeError::TooSoon);
    }
    // Codes older than the day's budget window no longer matter.
    SQLite::Statement sweep(c, "DELETE FROM codes WHERE create_time <= ?");
    // The sweep runs only once both checks pass. It uses the same cutoff as the count, so it
    // removes no row the count included.
    sweep.bind(1, static_cast<int64_t>(now - 24 * 3600 * 1000));
    sweep.exec();
    SQLite::Statement insert(
        c, "INSERT INTO codes (target, purpose, code_hash, create_time, expire_time) VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, target);
    insert.bind(2, static_cast<int>(purpose));
    // The hash is bound as a blob, byte for byte, so checkCode reads it back with getBlob and
    // compares bytes.
    insert.bind(3, codeHash.data(), static_cast<int>(codeHash.size()));
    insert.bind(4, static_cast<int64_t>(now));
    insert.bind(5, static_cast<int64_t>(now + kCodeLifeMs));
    insert.exec();
    return {};
  });
}

std::expected<void, CodeError> checkCode(Database& db, const std::string& target, CodePurpose purpose,
                                         const std::string& codeHash, bool consume) {
  return db.locked([&](SQLite::Database& c) -> std::expected<void, CodeError> {
    SQLite::Statement live(c,
                           "SELECT id, code_hash FROM codes WHERE target = ? AND purpose = ? AND used = 0 "
                           "AND expire_time > ? ORDER BY create_time DESC LIMIT 1");
    live.bind(1, target);
    live.bind(2, static_cast<int>(purpose));
    live.bind(3, static_cast<int64_t>(nowMs()));
    // No live code (none stored, all used, or all expired) gives the same answer as a wrong hash.
    if (!live.executeStep()) return std::unexpected(CodeError::Wrong);
    const std::int64_t id = live.getColumn(0).getInt64();
    const auto stored = live.getColumn(1);
    // The lengths are compared first, so memcmp never reads past the stored blob.
    const bool match = stored.getBytes() == static_cast<int>(codeHash.size()) &&
                       std::memcmp(stored.getBlob(), codeHash.data(), codeHash.size()) == 0;
    SQLite::Statement update(
        c, match ? "UPDATE codes SET used = ? WHERE id = ?"
                 : "UPDATE codes SET attempts = attempts + 1, used = (attempts + 1 >= ?) WHERE id = ?");
    // A match without consume writes used = 0, so the code stays live for a later consuming check.
    update.bind(1, match ? (consume ? 1 : 0) : kCodeAttempts);
    update.bind(2, static_cast<int64_t>(id));
    update.exec();
    if (!match) return std::unexpected(CodeError::Wrong);
    return {};
  });
}

}  // namespace vantu::store
