/*
 * Reads and writes the third_accounts rows that link a user to an account of an outside sign-in
 * provider, each call inside db.locked. A user holds one row per provider type, kept by the
 * upsert's conflict target on (user_id, type). bindThirdAccount first asks userOfThirdAccount
 * whether another user already owns the provider account and refuses the bind if so.
 */
#include "store/third_accounts.h"

#include <SQLiteCpp/Statement.h>

namespace vantu::store {

std::vector<ThirdAccount> thirdAccounts(Database& db, std::int64_t userId) {
  return db.locked([&](SQLite::Database& c) {
    SQLite::Statement rows(c, "SELECT type, account FROM third_accounts WHERE user_id = ? ORDER BY type");
    rows.bind(1, static_cast<int64_t>(userId));
    std::vector<ThirdAccount> accounts;
    while (rows.executeStep()) {
      accounts.push_back({rows.getColumn(0).getInt(), rows.getColumn(1).getString()});
    }
    return accounts;
  });
}

std::optional<std::int64_t> userOfThirdAccount(Database& db, int type, const std::string& account) {
  return db.locked([&](SQLite::Database& c) -> std::optional<std::int64_t> {
    SQLite::Statement row(c, "SELECT user_id FROM third_accounts WHERE type = ? AND account = ?");
    row.bind(1, type);
    row.bind(2, account);
    // No row means no user has bound this provider account.
    if (!row.executeStep()) return std::nullopt;
    return row.getColumn(0).getInt64();
  });
}

std::expected<void, BindError> bindThirdAccount(Database& db, std::int64_t userId, const ThirdAccount& account) {
  return db.locked([&](SQLite::Database& c) -> std::expected<void, BindError> {
    auto owner = userOfThirdAccount(db, account.type, account.account);
    // A user rebinding the account they already own passes this check.
    if (owner && *owner != userId) return std::unexpected(BindError::TakenByOther);
    // A second bind for the same provider replaces the account and its create_time rather than
    // adding a row.
    SQLite::Statement upsert(c,
                             "INSERT INTO third_accounts (user_id, type, account, create_time) VALUES (?, ?, ?, ?) "
                             "ON CONFLICT (user_id, type) DO UPDATE SET account = excluded.account, "
                             "create_time = excluded.create_time");
    upsert.bind(1, static_cast<int64_t>(userId));
    upsert.bind(2, account.type);
    upsert.bind(3, account.account);
    upsert.bind(4, static_cast<int64_t>(nowMs()));
    upsert.exec();
    return {};
  });
}

bool unbindThirdAccount(Database& db, std::int64_t userId, int type) {
  return db.locked([&](SQLite::Database& c) {
    SQLite::Statement remove(c, "DELETE FROM third_accounts WHERE user_id = ? AND type = ?");
    remove.bind(1, static_cast<int64_t>(userId));
    remove.bind(2, type);
    // exec answers the number of deleted rows, so zero means nothing was bound.
    return remove.exec() > 0;
  });
}

}  // namespace vantu::store
