/*
 * Reads and writes each user's Notion and Readwise connection rows and the state of their syncs.
 * Connecting, binding a database or resetting marks a sync 'pending', finishSync and failSync end
 * it, and pendingSyncs lists every pending one across users so the background job can resume them.
 * Notion keeps two sync kinds in one row under the column prefixes collections_ and annotations_,
 * while Readwise has one unprefixed set, so the shared code builds its SQL from TargetColumns.
 * Connecting a Notion workspace or disconnecting either service also deletes the user's
 * remote_synced_items for it in the same transaction.
 */
#include "store/integrations.h"

#include <array>

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

namespace vantu::store {
namespace {

// A NULL column becomes nullopt rather than an empty string, so an unset value stays distinct from
// an empty one.
std::optional<std::string> optionalText(const SQLite::Column& column) {
  if (column.isNull()) return std::nullopt;
  return column.getString();
}

std::optional<std::int64_t> optionalTime(const SQLite::Column& column) {
  if (column.isNull()) return std::nullopt;
  return column.getInt64();
}

// Reads seven consecutive columns starting at `first`: enable, database id, result, sync time,
// reset time, error and count. notionSync passes 1 for collections (columns 1 to 7) and 8 for
// annotations (columns 8 to 14).
SyncKind readKind(SQLite::Statement& row, int first) {
  return {row.getColumn(first).getInt() != 0,     row.getColumn(first + 1).getString(),
          optionalText(row.getColumn(first + 2)), optionalTime(row.getColumn(first + 3)),
          optionalTime(row.getColumn(first + 4)), row.getColumn(first + 5).getString(),
          row.getColumn(first + 6).getInt64()};
}

// The table and column prefix of a target; they come from the enum, never from a request.
struct TargetColumns {
  const char* table;
  const char* prefix;
  const char* failed;  // Notion says "failed", Readwise "fail"
};

// For Readwise the prefix is empty, so the same name building yields the bare column names of
// readwise_sync.
TargetColumns columnsOf(SyncTarget target) {
  switch (target) {
    case SyncTarget::NotionCollections:
      return {"notion_sync", "collections_", "failed"};
    case SyncTarget::NotionAnnotations:
      return {"notion_sync", "annotations_", "failed"};
    case SyncTarget::Readwise:
      return {"readwise_sync", "", "fail"};
  }
  // Reached only for a value outside the three enumerators, which is then treated as Readwise.
  return {"readwise_sync", "", "fail"};
}

// A connection's end, or a new one, leaves nothing of the old workspace's pages behind.
void forgetRemoteItems(SQLite::Database& c, std::int64_t userId, const char* destinationPattern) {
  // LIKE treats 'notion:%' as any destination beginning with 'notion:'. 'readwise' has no
  // wildcard, so it matches that word alone, ignoring ASCII case.
  SQLite::Statement remove(c, "DELETE FROM remote_synced_items WHERE user_id = ? AND destination LIKE ?");
  remove.bind(1, static_cast<int64_t>(userId));
  remove.bind(2, destinationPattern);
  remove.exec();
}

}  // namespace

std::optional<NotionSync> notionSync(Database& db, std::int64_t userId) {
  return db.locked([&](SQLite::Database& c) -> std::optional<NotionSync> {
    SQLite::Statement row(
        c,
        "SELECT workspace, collections_enable, collections_database_id, collections_last_sync_result, "
        "collections_last_sync_time, collections_reset_time, collections_last_sync_error, "
        "collections_last_sync_count, annotations_enable, annotations_database_id, annotations_last_sync_result, "
        "annotations_last_sync_time, annotations_reset_time, annotations_last_sync_error, "
        "annotations_last_sync_count, group_ids, star_target, sync_all, update_time, sealed_token FROM notion_sync "
        "WHERE user_id = ?");
    row.bind(1, static_cast<int64_t>(userId));
    if (!row.executeStep()) return std::nullopt;
    // The field order differs from the SELECT: the sealed token is column 19, and group ids, star
    // target, sync all and update time are columns 15 to 18.
    return NotionSync{row.getColumn(0).getString(),
                      row.getColumn(19).getString(),
                      readKind(row, 1),
                      readKind(row, 8),
                      row.getColumn(15).getString(),
                      row.getColumn(16).getInt() != 0,
                      row.getColumn(17).getInt() != 0,
                      row.getColumn(18).getInt64()};
  });
}

void connectNotion(Database& db, std::int64_t userId, const std::string& workspace, const std::string& sealedToken) {
  db.locked([&](SQLite::Database& c) {
    // The transaction makes the replaced row and the forgotten remote items commit together or not
    // at all.
    SQLite::Transaction transaction(c);
    // INSERT OR REPLACE deletes any existing row of the user and inserts a fresh one. As a result,
    // the enable flags, database ids, selection and sync results all return to the table's
    // defaults.
    SQLite::Statement replace(
        c, "INSERT OR REPLACE INTO notion_sync (user_id, workspace, sealed_token, update_time) VALUES (?, ?, ?, ?)");
    replace.bind(1, static_cast<int64_t>(userId));
    replace.bind(2, workspace);
    replace.bind(3, sealedToken);
    replace.bind(4, static_cast<int64_t>(nowMs()));
    replace.exec();
    forgetRemoteItems(c, userId, "notion:%");
    transaction.commit();
  });
}

bool disconnectNotion(Database& db, std::int64_t userId) {
  return db.locked([&](SQLite::Database& c) {
    SQLite::Transaction transaction(c);
    SQLite::Statement remove(c, "DELETE FROM notion_sync WHERE user_id = ?");
    remove.bind(1, static_cast<int64_t>(userId));
    // The remote items are forgotten even when there was no connection row, in which case false is
    // returned.
    const bool removed = remove.exec() > 0;
    forgetRemoteItems(c, userId, "notion:%");
    transaction.commit();
    return removed;
  });
}

void bindNotionDatabase(Database& db, std::int64_t userId, NotionKind kind, const std::string& databaseId, bool reset,
                        std::int64_t now) {
  // The column prefix comes from the enum, never from the request.
  const std::string prefix = kind == NotionKind::Collections ? "collections_" : "annotations_";
  db.locked([&](SQLite::Database& c) {
    // With reset false, the CASE keeps the old reset time; with reset true, it takes now. For
    // Collections this sets collections_enable, collections_database_id and
    // collections_last_sync_result = 'pending'. Nothing happens when the user has no notion_sync
    // row.
    SQLite::Statement update(c, "UPDATE notion_sync SET " + prefix + "enable = 1, " + prefix + "database_id = ?, " +
                                    prefix + "last_sync_result = 'pending', " + prefix + "last_sync_time = ?, " +
                                    prefix + "reset_time = CASE WHEN ? THEN ? ELSE " + prefix +
                                    "reset_time END, update_time = ? WHERE user_id = ?");
    update.bind(1, databaseId);
    update.bind(2, static_cast<int64_t>(now));
    update.bind(3, reset ? 1 : 0);
    update.bind(4, static_cast<int64_t>(now));
    update.bind(5, static_cast<int64_t>(now));
    update.bind(6, static_cast<int64_t>(userId));
    update.exec();
  });
}

void setCollectionSelection(Database& db, std::int64_t userId, const CollectionSelection& selection) {
  db.locked([&](SQLite::Database& c) {
    SQLite::Statement update(
        c, "UPDATE notion_sync SET sync_all = ?, star_target = ?, group_ids = ?, update_time = ? WHERE user_id = ?");
    update.bind(1, selection.syncAll ? 1 : 0);
    update.bind(2, selection.starTarget ? 1 : 0);
    update.bind(3, selection.groupIds);
    update.bind(4, static_cast<int64_t>(nowMs()));
    update.bind(5, static_cast<int64_t>(userId));
    update.exec();
  });
}

std::optional<ReadwiseSync> readwiseSync(Database& db, std::int64_t userId) {
  return db.locked([&](SQLite::Database& c) -> std::optional<ReadwiseSync> {
    SQLite::Statement row(
        c,
        "SELECT sealed_token, last_sync_result, last_sync_time, reset_time, update_time, last_sync_error, "
        "last_sync_count FROM readwise_sync WHERE user_id = ?");
    row.bind(1, static_cast<int64_t>(userId));
    if (!row.executeStep()) return std::nullopt;
    // The token is read as a blob with its byte count, the same way connectReadwise binds it, so
    // every byte survives, zero bytes included.
    const auto sealed = row.getColumn(0);
    return ReadwiseSync{std::string(static_cast<const char*>(sealed.getBlob()), sealed.getBytes()),
                        optionalText(row.getColumn(1)),
                        optionalTime(row.getColumn(2)),
                        optionalTime(row.getColumn(3)),
                        row.getColumn(4).getInt64(),
                        row.getColumn(5).getString(),
                        row.getColumn(6).getInt64()};
  });
}

void connectReadwise(Database& db, std::int64_t userId, const std::string& sealedToken, std::int64_t now) {
  // On conflict, only the token, result, sync time and update time change; the last error and
  // count stay from earlier runs.
  db.locked([&](SQLite::Database& c) {
    // A new token keeps the reset time: the 30-day rule is the user's, not the token's.
    SQLite::Statement upsert(
        c,
        "INSERT INTO readwise_sync (user_id, sealed_token, last_sync_result, last_sync_time, update_time) "
        "VALUES (?, ?, 'pending', ?, ?) ON CONFLICT (user_id) DO UPDATE SET sealed_token = excluded.sealed_token, "
        "last_sync_result = excluded.last_sync_result, last_sync_time = excluded.last_sync_time, "
        "update_time = excluded.update_time");
    upsert.bind(1, static_cast<int64_t>(userId));
    upsert.bind(2, sealedToken.data(), static_cast<int>(sealedToken.size()));
    upsert.bind(3, static_cast<int64_t>(now));
    upsert.bind(4, static_cast<int64_t>(now));
    upsert.exec();
  });
}

bool disconnectReadwise(Database& db, std::int64_t userId) {
  return db.locked([&](SQLite::Database& c) {
    SQLite::Transaction transaction(c);
    SQLite::Statement remove(c, "DELETE FROM readwise_sync WHERE user_id = ?");
    remove.bind(1, static_cast<int64_t>(userId));
    const bool removed = remove.exec() > 0;
    forgetRemoteItems(c, userId, "readwise");
    transaction.commit();
    return removed;
  });
}

bool resetReadwise(Database& db, std::int64_t userId, std::int64_t now) {
  return db.locked([&](SQLite::Database& c) {
    // The stamp is unconditional here because resetAllowed is not consulted. False means only that
    // the user has no readwise_sync row.
    SQLite::Statement update(
        c,
        "UPDATE readwise_sync SET reset_time = ?, last_sync_result = 'pending', last_sync_time = ?, "
        "update_time = ? WHERE user_id = ?");
    update.bind(1, static_cast<int64_t>(now));
    update.bind(2, static_cast<int64_t>(now));
    update.bind(3, static_cast<int64_t>(now));
    update.bind(4, static_cast<int64_t>(userId));
    return update.exec() > 0;
  });
}

void finishSync(Database& db, std::int64_t userId, SyncTarget target, std::int64_t count, std::int64_t now) {
  const auto columns = columnsOf(target);
  const std::string p = columns.prefix;
  db.locked([&](SQLite::Database& c) {
    // For NotionAnnotations this yields UPDATE notion_sync SET annotations_last_sync_result =
    // 'success', annotations_last_sync_time = ?, and so on. The error is cleared and the count
    // replaced.
    SQLite::Statement update(c, std::string("UPDATE ") + columns.table + " SET " + p +
                                    "last_sync_result = 'success', " + p + "last_sync_time = ?, " + p +
                                    "last_sync_count = ?, " + p + "last_sync_error = '' WHERE user_id = ?");
    update.bind(1, static_cast<int64_t>(now));
    update.bind(2, static_cast<int64_t>(count));
    update.bind(3, static_cast<int64_t>(userId));
    update.exec();
  });
}

void failSync(Database& db, std::int64_t userId, SyncTarget target, const std::string& message, std::int64_t now) {
  const auto columns = columnsOf(target);
  const std::string p = columns.prefix;
  db.locked([&](SQLite::Database& c) {
    // The failure word comes from columnsOf ('failed' or 'fail'). The count is left as the last
    // success wrote it.
    SQLite::Statement update(c, std::string("UPDATE ") + columns.table + " SET " + p + "last_sync_result = ?, " + p +
                                    "last_sync_time = ?, " + p + "last_sync_error = ? WHERE user_id = ?");
    update.bind(1, columns.failed);
    update.bind(2, static_cast<int64_t>(now));
    update.bind(3, message);
    update.bind(4, static_cast<int64_t>(userId));
    update.exec();
  });
}

std::vector<PendingSync> pendingSyncs(Database& db) {
  return db.locked([&](SQLite::Database& c) {
    std::vector<PendingSync> pending;
    // The constant second column encodes the target as an index into kTargets. A user with all
    // three syncs pending yields three entries.
    SQLite::Statement rows(
        c,
        "SELECT user_id, 0 FROM notion_sync WHERE collections_last_sync_result = 'pending' UNION ALL "
        "SELECT user_id, 1 FROM notion_sync WHERE annotations_last_sync_result = 'pending' UNION ALL "
        "SELECT user_id, 2 FROM readwise_sync WHERE last_sync_result = 'pending'");
    constexpr std::array kTargets{SyncTarget::NotionCollections, SyncTarget::NotionAnnotations, SyncTarget::Readwise};
    while (rows.executeStep()) {
      // at() throws for an index outside 0 to 2 instead of reading past the array.
      pending.push_back({rows.getColumn(0).getInt64(), kTargets.at(rows.getColumn(1).getInt())});
    }
    return pending;
  });
}

}  // namespace vantu::store
