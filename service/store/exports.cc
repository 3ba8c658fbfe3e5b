/*
 * Reads a user's whole library into one nested tree of folders and links, and keeps the log of
 * e-mailed exports that a rate limit counts. libraryTree loads folders, then live cards with an
 * address, then their tag paths. It groups cards by folder id and hangs each folder under its
 * parent through a multimap keyed by parent id, which build recurses over. Inbox cards become the
 * links of the unnamed root. claimExportMail counts and inserts under one immediate transaction,
 * and forgetExportMail deletes the returned record so a failed send stops counting.
 */
#include "store/exports.h"

#include <map>
#include <optional>

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

namespace vantu::store {
namespace {

struct FolderRow {
  std::int64_t id;
  std::optional<std::int64_t> parentId;
  std::string name;
};

// Builds one folder's subtree depth-first, moving its links out of the shared map; a folder with
// no cards gets an empty list, because operator[] inserts one. equal_range yields children in
// insertion order, which follows the query's position, id ordering.
FolderEntry build(std::int64_t folderId, const std::string& name,
                  const std::multimap<std::optional<std::int64_t>, FolderRow>& children,
                  std::map<std::int64_t, std::vector<LinkEntry>>& links) {
  FolderEntry entry{name, {}, std::move(links[folderId])};
  auto [first, last] = children.equal_range(folderId);
  for (auto it = first; it != last; ++it)
    entry.folders.push_back(build(it->second.id, it->second.name, children, links));
  return entry;
}

}  // namespace

FolderEntry libraryTree(Database& db, std::int64_t userId) {
  return db.locked([&](SQLite::Database& c) {
    std::multimap<std::optional<std::int64_t>, FolderRow> children;
    std::int64_t inbox = 0;
    SQLite::Statement folders(
        c, "SELECT id, parent_id, name, is_inbox FROM folders WHERE user_id = ? ORDER BY position, id");
    folders.bind(1, static_cast<int64_t>(userId));
    while (folders.executeStep()) {
      // The inbox is not a tree node; only its id is kept so its cards can go on the root below.
      if (folders.getColumn(3).getInt() != 0) {
        inbox = folders.getColumn(0).getInt64();
        continue;
      }
      std::optional<std::int64_t> parent;
      // A NULL parent stays nullopt, the key the root's children are looked up by.
      if (!folders.getColumn(1).isNull()) parent = folders.getColumn(1).getInt64();
      children.emplace(parent, FolderRow{folders.getColumn(0).getInt64(), parent, folders.getColumn(2).getString()});
    }
    std::map<std::int64_t, std::vector<LinkEntry>> links;
    std::map<std::int64_t, LinkEntry*> byCard;
    SQLite::Statement cards(c,
                            "SELECT id, folder_id, title, description, target_url, create_time FROM cards "
                            "WHERE user_id = ? AND deleted_time IS NULL AND target_url <> '' ORDER BY create_time, id");
    cards.bind(1, static_cast<int64_t>(userId));
    // Card and folder pairs in push order, so the nth pair for a folder matches index n of that
    // folder's vector.
    std::vector<std::pair<std::int64_t, std::int64_t>> cardFolders;
    while (cards.executeStep()) {
      const std::int64_t folder = cards.getColumn(1).getInt64();
      links[folder].push_back({cards.getColumn(2).getString(),
                               cards.getColumn(4).getString(),
                               cards.getColumn(3).getString(),
                               {},
                               cards.getColumn(5).getInt64(),
                               {}});
      cardFolders.emplace_back(cards.getColumn(0).getInt64(), folder);
    }
    // Pointers are taken once the vectors stop growing.
    std::map<std::int64_t, std::size_t> next;
    // next counts per folder: cards 7 and 9, both in folder 3, map to links[3][0] and links[3][1].
    for (const auto& [card, folder] : cardFolders) byCard[card] = &links[folder][next[folder]++];
    SQLite::Statement tags(c,
                           "SELECT ct.card_id, t.path FROM card_tags ct JOIN tags t ON t.id = ct.tag_id "
                           "WHERE t.user_id = ? ORDER BY t.path");
    tags.bind(1, static_cast<int64_t>(userId));
    // Tag rows for cards not loaded above find no entry and are dropped.
    while (tags.executeStep()) {
      auto found = byCard.find(tags.getColumn(0).getInt64());
      if (found != byCard.end()) found->second->tagPaths.push_back(tags.getColumn(1).getString());
    }
    FolderEntry root{"", {}, std::move(links[inbox])};
    auto [first, last] = children.equal_range(std::nullopt);
    for (auto it = first; it != last; ++it)
      root.folders.push_back(build(it->second.id, it->second.name, children, links));
    return root;
  });
}

std::optional<std::int64_t> claimExportMail(Database& db, std::int64_t userId, const std::string& email,
                                            std::int64_t sinceMs, std::int64_t limit) {
  return db.locked([&](SQLite::Database& c) -> std::optional<std::int64_t> {
    SQLite::Transaction tx(c, SQLite::TransactionBehavior::IMMEDIATE);
    // IMMEDIATE holds the write lock from the count to the insert, so no other writer adds a
    // record in between; with limit 3 and three records at or after sinceMs, nothing is returned.
    if (exportMailsSince(db, userId, sinceMs) >= limit) return std::nullopt;
    SQLite::Statement insert(c, "INSERT INTO export_mails (user_id, email, create_time) VALUES (?, ?, ?)");
    insert.bind(1, static_cast<int64_t>(userId));
    insert.bind(2, email);
    insert.bind(3, static_cast<int64_t>(nowMs()));
    insert.exec();
    const std::int64_t id = c.getLastInsertRowid();
    tx.commit();
    return id;
  });
}

// Removing the record frees its slot, since exportMailsSince counts only rows still present.
void forgetExportMail(Database& db, std::int64_t recordId) {
  db.locked([&](SQLite::Database& c) {
    SQLite::Statement remove(c, "DELETE FROM export_mails WHERE id = ?");
    remove.bind(1, static_cast<int64_t>(recordId));
    remove.exec();
  });
}

std::int64_t exportMailsSince(Database& db, std::int64_t userId, std::int64_t sinceMs) {
  return db.locked([&](SQLite::Database& c) {
    // A create_time equal to sinceMs counts. COUNT(*) always yields one row, so the step's result
    // goes unchecked.
    SQLite::Statement count(c, "SELECT COUNT(*) FROM export_mails WHERE user_id = ? AND create_time >= ?");
    count.bind(1, static_cast<int64_t>(userId));
    count.bind(2, static_cast<int64_t>(sinceMs));
    count.executeStep();
    return count.getColumn(0).getInt64();
  });
}

}  // namespace vantu::store
