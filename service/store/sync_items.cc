#include "store/sync_items.h"

#include <sstream>

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include "store/marks.h"

namespace vantu::store {
namespace {

// Parses comma-separated ids and skips empty parts: "3,,5," gives {3, 5}; std::stoll throws on a
// part that is not a number.
std::vector<std::int64_t> splitIds(const std::string& joined) {
  std::vector<std::int64_t> ids;
  std::stringstream in(joined);
  for (std::string part; std::getline(in, part, ',');) {
    if (!part.empty()) ids.push_back(std::stoll(part));
  }
  return ids;
}

}  // namespace

std::vector<SyncItem> cardsToSync(Database& db, std::int64_t userId, const CollectionSelection& selection) {
  std::string sql =
      "SELECT id, title, target_url, description, update_time FROM cards WHERE user_id = ? AND deleted_time IS NULL";
  const auto folders = splitIds(selection.groupIds);
  if (!selection.syncAll) {
    std::string in;
    // One placeholder per folder id, bound in the same order after the user id; starTarget with
    // folders {3, 5} adds " AND (star = 1 OR folder_id IN (?, ?))".
    for (std::size_t i = 0; i < folders.size(); ++i) in += i == 0 ? "?" : ", ?";
    // With neither the star option nor any folder, the filter is "(0)" and no card is selected.
    sql += " AND (" + std::string(selection.starTarget ? "star = 1" : "0") +
           (folders.empty() ? "" : " OR folder_id IN (" + in + ")") + ")";
  }
  sql += " ORDER BY id";
  return db.locked([&](SQLite::Database& c) {
    SQLite::Statement rows(c, sql);
    int index = 1;
    rows.bind(index++, static_cast<int64_t>(userId));
    // Folder ids are bound only when the filter was added, so the bindings match the placeholders
    // in the text.
    if (!selection.syncAll) {
      for (const auto id : folders) rows.bind(index++, static_cast<int64_t>(id));
    }
    std::vector<SyncItem> items;
    while (rows.executeStep()) {
      // Cards carry no note, so that field stays empty.
      items.push_back({"card", rows.getColumn(0).getInt64(), rows.getColumn(1).getString(),
                       rows.getColumn(2).getString(), rows.getColumn(3).getString(), "", rows.getColumn(4).getInt64()});
    }
    return items;
  });
}

std::vector<SyncItem> marksToSync(Database& db, std::int64_t userId) {
  return db.locked([&](SQLite::Database& c) {
    // Joining on the user id as well keeps each mark with a card of the same user. Suggested marks
    // are left out, and a null note reads as an empty one.
    SQLite::Statement rows(c,
                           "SELECT m.id, c.title, c.target_url, m.text, COALESCE(m.note_text, ''), m.update_time "
                           "FROM marks m JOIN cards c ON c.id = m.card_id AND c.user_id = m.user_id "
                           "WHERE m.user_id = ? AND m.source_type <> ? AND c.deleted_time IS NULL ORDER BY m.id");
    rows.bind(1, static_cast<int64_t>(userId));
    rows.bind(2, kSuggestedMark);
    std::vector<SyncItem> items;
    while (rows.executeStep()) {
      items.push_back({"mark", rows.getColumn(0).getInt64(), rows.getColumn(1).getString(),
                       rows.getColumn(2).getString(), rows.getColumn(3).getString(), rows.getColumn(4).getString(),
                       rows.getColumn(5).getInt64()});
    }
    return items;
  });
}

void storeStandInItems(Database& db, std::int64_t userId, const std::string& destination,
                       const std::vector<SyncItem>& items, bool replace) {
  db.locked([&](SQLite::Database& c) {
    // The clearing and all inserts commit together, so a failed batch does not leave the
    // destination emptied.
    SQLite::Transaction transaction(c);
    if (replace) {
      SQLite::Statement clear(c, "DELETE FROM stand_in_synced_items WHERE user_id = ? AND destination = ?");
      clear.bind(1, static_cast<int64_t>(userId));
      clear.bind(2, destination);
      clear.exec();
    }
    // INSERT OR REPLACE lets a row that clashes with a unique constraint of the table replace the
    // old one, so sending an item again updates it.
    SQLite::Statement upsert(c,
                             "INSERT OR REPLACE INTO stand_in_synced_items (user_id, destination, item_kind, item_id, "
                             "title, url, body, note, update_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const auto& item : items) {
      upsert.bind(1, static_cast<int64_t>(userId));
      upsert.bind(2, destination);
      upsert.bind(3, item.kind);
      upsert.bind(4, static_cast<int64_t>(item.id));
      upsert.bind(5, item.title);
      upsert.bind(6, item.url);
      upsert.bind(7, item.body);
      upsert.bind(8, item.note);
      upsert.bind(9, static_cast<int64_t>(item.updateTime));
      upsert.exec();
      // reset lets the same prepared statement run again with the next item's bindings.
      upsert.reset();
    }
    transaction.commit();
  });
}

std::vector<RemoteItem> remoteItems(Database& db, std::int64_t userId, const std::string& destination) {
  // Returns every recorded copy at the destination, in no set order.
  return db.reading([&](SQLite::Database& c) {
    SQLite::Statement rows(c,
                           "SELECT remote_id, item_kind, item_id, update_time FROM remote_synced_items "
                           "WHERE user_id = ? AND destination = ?");
    rows.bind(1, static_cast<int64_t>(userId));
    rows.bind(2, destination);
    std::vector<RemoteItem> items;
    while (rows.executeStep()) {
      items.push_back({rows.getColumn(0).getString(), rows.getColumn(1).getString(), rows.getColumn(2).getInt64(),
                       rows.getColumn(3).getInt64()});
    }
    return items;
  });
}

void recordRemoteItem(Database& db, std::int64_t userId, const std::string& destination, const RemoteItem& item) {
  db.locked([&](SQLite::Database& c) {
    SQLite::Statement upsert(c,
                             "INSERT OR REPLACE INTO remote_synced_items (user_id, destination, remote_id, item_kind, "
                             "item_id, update_time) VALUES (?, ?, ?, ?, ?, ?)");
    upsert.bind(1, static_cast<int64_t>(userId));
    upsert.bind(2, destination);
    upsert.bind(3, item.remoteId);
    upsert.bind(4, item.kind);
    upsert.bind(5, static_cast<int64_t>(item.itemId));
    upsert.bind(6, static_cast<int64_t>(item.updateTime));
    upsert.exec();
  });
}

void forgetRemoteItem(Database& db, std::int64_t userId, const std::string& destination, const std::string& remoteId) {
  db.locked([&](SQLite::Database& c) {
    // Forgetting an id that was never recorded deletes nothing and is not an error.
    SQLite::Statement remove(c,
                             "DELETE FROM remote_synced_items WHERE user_id = ? AND destination = ? AND remote_id = ?");
    remove.bind(1, static_cast<int64_t>(userId));
    remove.bind(2, destination);
    remove.bind(3, remoteId);
    remove.exec();
  });
}

}  // namespace vantu::store
