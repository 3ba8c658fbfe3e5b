/*
 * Lists, recovers and permanently removes cards in the recycle bin, which are the cards with a
 * deleted_time set; recovery clears that time. The three purge entry points differ only in which
 * cards they choose. Each hands purgeChosen a statement yielding id, owner and file columns; it
 * deletes those card rows, drops the file rows that no remaining card of that owner names, and
 * returns the blob hashes that no file row of any user still points at. Every write runs in one
 * immediate transaction and calls touchLibrary for each user whose cards changed.
 */
#include "store/recycle.h"

#include <algorithm>
#include <map>
#include <set>

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include "store/accounts.h"
#include "store/card_rows.h"

namespace vantu::store {
namespace {

// Runs `sql` over the user's recycled cards among `ids` (placeholders appended).
std::int64_t onRecycled(SQLite::Database& c, std::int64_t userId, const std::string& sql,
                        const std::vector<std::int64_t>& ids) {
  // With no ids nothing runs and the result is 0.
  if (ids.empty()) return 0;
  // The WHERE is appended here, so `sql` must stop before any WHERE of its own. The user binds at
  // 1 and the ids from 2 on, and the result is the count of changed rows, so ids not in the user's
  // bin just don't count.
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
    // Pages count from 1: page 3 with a size of 20 skips 40 cards. total counts the whole bin, not
    // just this page.
    rows.bind(3, static_cast<int64_t>((page - 1) * pageSize));
    result.cards = rows::readAll(c, rows);
    return result;
  });
}

std::int64_t recoverCards(Database& db, std::int64_t userId, const std::vector<std::int64_t>& ids) {
  return db.locked([&](SQLite::Database& c) {
    SQLite::Transaction tx(c, SQLite::TransactionBehavior::IMMEDIATE);
    const auto changed = onRecycled(c, userId, "UPDATE cards SET deleted_time = NULL", ids);
    // The library is touched only when at least one card actually came back.
    if (changed) touchLibrary(c, userId);
    tx.commit();
    return changed;
  });
}

namespace {

// The card columns that may name one of the owner's stored files.
constexpr const char* kFileColumns = "archive_name, cover, cover_original, resource_url";
constexpr int kFileColumnCount = 4;
// At most this many ids are bound per statement, which keeps each statement's placeholder count
// bounded; purgeCards binds one more for the user.
constexpr std::size_t kIdsPerStatement = 500;

void deleteCardRows(SQLite::Database& c, const std::vector<std::int64_t>& ids) {
  // For example, 1203 ids run as statements of 500, 500 and 203.
  for (std::size_t start = 0; start < ids.size(); start += kIdsPerStatement) {
    const auto count = std::min(kIdsPerStatement, ids.size() - start);
    SQLite::Statement purge(c, "DELETE FROM cards WHERE id IN (" + rows::placeholders(count) + ")");
    for (std::size_t i = 0; i < count; ++i) purge.bind(static_cast<int>(i) + 1, static_cast<int64_t>(ids[start + i]));
    purge.exec();
  }
}

// Drops the user's file rows among `keys` that none of the user's remaining cards names;
// returns the blob hashes they pointed to.
std::set<std::string> dropUnnamedFiles(SQLite::Database& c, std::int64_t userId, std::set<std::string> keys) {
  SQLite::Statement named(c, std::string("SELECT ") + kFileColumns + " FROM cards WHERE user_id = ?");
  named.bind(1, static_cast<int64_t>(userId));
  // Erases every key named in any file column of any card the user still has, and stops scanning
  // once no keys are left. This must run after the card rows are deleted, or the purged cards
  // would still name their own files and keep them.
  while (named.executeStep() && !keys.empty()) {
    for (int i = 0; i < kFileColumnCount; ++i) keys.erase(named.getColumn(i).getString());
  }
  std::set<std::string> hashes;
  // RETURNING yields the blob hash of each removed row; reset lets the same statement run again
  // for the next key.
  SQLite::Statement drop(c, "DELETE FROM files WHERE user_id = ? AND storage_key = ? RETURNING blob_hash");
  for (const auto& key : keys) {
    drop.bind(1, static_cast<int64_t>(userId));
    drop.bind(2, key);
    while (drop.executeStep()) hashes.insert(drop.getColumn(0).getString());
    drop.reset();
  }
  return hashes;
}

// Removes the recycled cards `chosen` yields (their `id, user_id` and file columns), with their
// marks (foreign keys) and the file rows that no card of the owner still names.
Purged purgeChosen(SQLite::Database& c, SQLite::Statement& chosen) {
  std::vector<std::int64_t> ids;
  std::map<std::int64_t, std::set<std::string>> keys;
  // All chosen rows are read before anything is deleted. Keys are grouped by owner because
  // purgeRecycledBefore chooses cards of many users and file rows are matched per user. Empty
  // columns are skipped so they never match a file row.
  while (chosen.executeStep()) {
    ids.push_back(chosen.getColumn(0).getInt64());
    auto& userKeys = keys[chosen.getColumn(1).getInt64()];
    for (int i = 0; i < kFileColumnCount; ++i) {
      auto key = chosen.getColumn(2 + i).getString();
      if (!key.empty()) userKeys.insert(std::move(key));
    }
  }
  Purged result;
  if (ids.empty()) return result;
  deleteCardRows(c, ids);
  std::set<std::string> hashes;
  for (auto& [userId, userKeys] : keys) {
    hashes.merge(dropUnnamedFiles(c, userId, std::move(userKeys)));
    touchLibrary(c, userId);
  }
  // A blob stays while another file row (any user's) still points at it.
  SQLite::Statement used(c, "SELECT 1 FROM files WHERE blob_hash = ? LIMIT 1");
  for (const auto& hash : hashes) {
    used.bind(1, hash);
    if (!used.executeStep()) result.unusedBlobs.push_back(hash);
    used.reset();
  }
  result.cards = static_cast<std::int64_t>(ids.size());
  return result;
}

// The column order fixes purgeChosen's indexes: id at 0, owner at 1, file columns at 2 to 5. The
// trailing space lets a WHERE follow directly.
const std::string kChosenColumns = std::string("SELECT id, user_id, ") + kFileColumns + " FROM cards ";

}  // namespace

Purged purgeCards(Database& db, std::int64_t userId, const std::vector<std::int64_t>& ids) {
  return db.locked([&](SQLite::Database& c) {
    SQLite::Transaction tx(c, SQLite::TransactionBehavior::IMMEDIATE);
    Purged total;
    for (std::size_t start = 0; start < ids.size(); start += kIdsPerStatement) {
      const auto count = std::min(kIdsPerStatement, ids.size() - start);
      SQLite::Statement chosen(c, kChosenColumns + "WHERE user_id = ? AND deleted_time IS NOT NULL AND id IN (" +
                                      rows::placeholders(count) + ")");
      chosen.bind(1, static_cast<int64_t>(userId));
      for (std::size_t i = 0; i < count; ++i)
        chosen.bind(static_cast<int>(i) + 2, static_cast<int64_t>(ids[start + i]));
      // Each chunk goes through purgeChosen on its own, inside the one transaction, so its file
      // rows are checked against the cards left after the chunks before it.
      auto part = purgeChosen(c, chosen);
      total.cards += part.cards;
      total.unusedBlobs.insert(total.unusedBlobs.end(), part.unusedBlobs.begin(), part.unusedBlobs.end());
    }
    tx.commit();
    return total;
  });
}

Purged purgeAllRecycled(Database& db, std::int64_t userId) {
  return db.locked([&](SQLite::Database& c) {
    SQLite::Transaction tx(c, SQLite::TransactionBehavior::IMMEDIATE);
    SQLite::Statement chosen(c, kChosenColumns + "WHERE user_id = ? AND deleted_time IS NOT NULL");
    chosen.bind(1, static_cast<int64_t>(userId));
    auto purged = purgeChosen(c, chosen);
    tx.commit();
    return purged;
  });
}

Purged purgeRecycledBefore(Database& db, std::int64_t cutoffMs) {
  return db.locked([&](SQLite::Database& c) {
    SQLite::Transaction tx(c, SQLite::TransactionBehavior::IMMEDIATE);
    // Strictly before the cutoff: a card deleted at 999 goes with a cutoff of 1000, one deleted at
    // 1000 stays. Unlike the other purges, this one has no user filter.
    SQLite::Statement chosen(c, kChosenColumns + "WHERE deleted_time IS NOT NULL AND deleted_time < ?");
    chosen.bind(1, static_cast<int64_t>(cutoffMs));
    auto purged = purgeChosen(c, chosen);
    tx.commit();
    return purged;
  });
}

}  // namespace vantu::store
