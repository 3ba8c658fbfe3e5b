#include "store/recycle.h"

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include "store/accounts.h"
#include "store/card_rows.h"

namespace vantu::store {
namespace {

// Runs `sql` over the user's recycled cards among `ids` (placeholders appended).
std::int64_t onRecycled(SQLite::Database& c, std::int64_t userId, const std::string& sql,
                        const std::vector<std::int64_t>& ids) {
  if (ids.empty()) return 0;
  SQLite::Statement statement(
      c, sql + " WHERE user_id = ? AND deleted_time IS NOT NULL AND id IN (" + rows::placeholders(ids.size()) + ")");
  int index = 1;
  statement.bind(index++, static_cast<int64_t>(userId));
  for (auto id : ids) statement.bind(index++, static_cast<int64_t>(id));
  return statement.exec();
}

}  // namespace

RecyclePage recycledCards(Database& db, std::int64_t userId, std::int64_t page, std::int64_t pageSize) {
  return db.locked([&](SQLite::Database& c) {
    RecyclePage result;
    SQLite::Statement total(c, "SELECT COUNT(*) FROM cards WHERE user_id = ? AND deleted_time IS NOT NULL");
    total.bind(1, static_cast<int64_t>(userId));
    total.executeStep();
    result.total = total.getColumn(0).getInt64();
    SQLite::Statement rows(c, std::string("SELECT ") + rows::kListColumns +
                                  " FROM cards c WHERE c.user_id = ? AND c.deleted_time IS NOT NULL "
                                  "ORDER BY c.deleted_time DESC, c.id DESC LIMIT ? OFFSET ?");
    rows.bind(1, static_cast<int64_t>(userId));
    rows.bind(2, static_cast<int64_t>(pageSize));
    rows.bind(3, static_cast<int64_t>((page - 1) * pageSize));
    result.cards = rows::readAll(c, rows);
    return result;
  });
}

std::int64_t recoverCards(Database& db, std::int64_t userId, const std::vector<std::int64_t>& ids) {
  return db.locked([&](SQLite::Database& c) {
    SQLite::Transaction tx(c, SQLite::TransactionBehavior::IMMEDIATE);
    const auto changed = onRecycled(c, userId, "UPDATE cards SET deleted_time = NULL", ids);
    if (changed) touchLibrary(c, userId);
    tx.commit();
    return changed;
  });
}

std::int64_t purgeCards(Database& db, std::int64_t userId, const std::vector<std::int64_t>& ids) {
  return db.locked([&](SQLite::Database& c) {
    const auto changed = onRecycled(c, userId, "DELETE FROM cards", ids);
    if (changed) touchLibrary(c, userId);
    return changed;
  });
}

std::int64_t purgeAllRecycled(Database& db, std::int64_t userId) {
  return db.locked([&](SQLite::Database& c) {
    SQLite::Statement purge(c, "DELETE FROM cards WHERE user_id = ? AND deleted_time IS NOT NULL");
    purge.bind(1, static_cast<int64_t>(userId));
    const auto changed = purge.exec();
    if (changed) touchLibrary(c, userId);
    return static_cast<std::int64_t>(changed);
  });
}

}  // namespace vantu::store
