/*
 * Stores each user's folders as a tree linked by parent_id, ordered by position within each
 * parent, with an inbox folder kept outside the naming and parenting rules. The public functions
 * check ownership through loadFolder and validate parents and case-insensitive sibling names. They
 * then write inside an immediate transaction and call touchLibrary before committing. Recursive
 * queries collect a folder's subtree for archiving and deletion and walk its ancestors to catch
 * cycles after moves. A FolderError returned before commit leaves the transaction to roll back.
 */
#include "store/folders.h"

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include "store/accounts.h"

namespace vantu::store {
namespace {

// Shared SELECT list aliased f; readFolder depends on this column order. The last column counts
// non-deleted cards directly in the folder whose archiving flag equals the folder's, so an
// archived folder counts its archived cards.
constexpr const char* kFolderColumns =
    "f.id, f.name, f.parent_id, f.position, f.archiving, f.is_inbox, f.cover_type, f.cover_content, "
    "f.cover_adaptive, (SELECT COUNT(*) FROM cards c WHERE c.folder_id = f.id AND "
    "c.deleted_time IS NULL AND c.archiving = f.archiving)";

Folder readFolder(SQLite::Statement& row) {
  Folder folder;
  folder.id = row.getColumn(0).getInt64();
  folder.name = row.getColumn(1).getString();
  if (!row.getColumn(2).isNull()) folder.parentId = row.getColumn(2).getInt64();
  folder.position = row.getColumn(3).getInt64();
  folder.archiving = row.getColumn(4).getInt() != 0;
  folder.isInbox = row.getColumn(5).getInt() != 0;
  if (!row.getColumn(6).isNull()) folder.coverType = row.getColumn(6).getInt();
  folder.coverContent = row.getColumn(7).getString();
  folder.coverAdaptive = row.getColumn(8).getInt() != 0;
  folder.size = row.getColumn(9).getInt64();
  return folder;
}

// Binds NULL for a top-level parent. Queries compare with IS rather than =, since NULL = NULL is
// never true in SQL.
void bindParent(SQLite::Statement& statement, int index, std::optional<std::int64_t> parentId) {
  if (parentId) {
    statement.bind(index, static_cast<int64_t>(*parentId));
  } else {
    statement.bind(index);
  }
}

// Matching on user_id too makes another user's folder id read as not found.
std::optional<Folder> loadFolder(SQLite::Database& c, std::int64_t userId, std::int64_t folderId) {
  auto row = prepared(c, std::string("SELECT ") + kFolderColumns + " FROM folders f WHERE f.id = ? AND f.user_id = ?");
  row->bind(1, static_cast<int64_t>(folderId));
  row->bind(2, static_cast<int64_t>(userId));
  if (!row->executeStep()) return std::nullopt;
  return readFolder(*row);
}

// True when another folder of the user under the same parent has this name, ignoring case. The
// inbox never counts, and exceptId leaves out the folder being renamed or moved; createFolder
// passes 0.
bool nameTaken(SQLite::Database& c, std::int64_t userId, std::optional<std::int64_t> parentId, const std::string& name,
               std::int64_t exceptId) {
  SQLite::Statement row(c,
                        "SELECT 1 FROM folders WHERE user_id = ? AND is_inbox = 0 AND parent_id IS ? "
                        "AND name = ? COLLATE NOCASE AND id <> ?");
  row.bind(1, static_cast<int64_t>(userId));
  bindParent(row, 2, parentId);
  row.bind(3, name);
  row.bind(4, static_cast<int64_t>(exceptId));
  return row.executeStep();
}

// A parent must be one of the user's ordinary folders.
bool validParent(SQLite::Database& c, std::int64_t userId, std::optional<std::int64_t> parentId) {
  if (!parentId) return true;
  auto parent = loadFolder(c, userId, *parentId);
  return parent && !parent->isInbox;
}

// The folder and everything below it.
std::vector<std::int64_t> subtree(SQLite::Database& c, std::int64_t folderId) {
  // UNION drops repeated ids, so the recursion ends even if parent links loop. There is no user
  // filter; callers pass a folder already loaded for the user.
  SQLite::Statement rows(
      c,
      "WITH RECURSIVE below(id) AS (SELECT ? UNION SELECT f.id FROM folders f JOIN below ON f.parent_id = below.id) "
      "SELECT id FROM below");
  rows.bind(1, static_cast<int64_t>(folderId));
  std::vector<std::int64_t> ids;
  while (rows.executeStep()) ids.push_back(rows.getColumn(0).getInt64());
  return ids;
}

// Walks up from the folder's parent through each ancestor; finding the folder itself means its
// parent chain loops. A NULL parent joins nothing and ends the walk.
bool hasCycle(SQLite::Database& c, std::int64_t folderId) {
  SQLite::Statement row(c,
                        "WITH RECURSIVE above(id) AS (SELECT parent_id FROM folders WHERE id = ?1 "
                        "UNION SELECT f.parent_id FROM folders f JOIN above ON f.id = above.id) "
                        "SELECT 1 FROM above WHERE id = ?1");
  row.bind(1, static_cast<int64_t>(folderId));
  return row.executeStep();
}

}  // namespace

std::vector<Folder> listFolders(Database& db, std::int64_t userId, bool archived) {
  return db.reading([&](SQLite::Database& c) {
    // ?2 is bound once and used twice: unarchived lists the inbox plus unarchived ordinary
    // folders, archived lists archived ordinary folders only. NULL parent ids sort first in
    // SQLite, so top-level folders lead.
    auto rows = prepared(
        c, std::string("SELECT ") + kFolderColumns +
               " FROM folders f WHERE f.user_id = ? AND ((f.is_inbox = 1 AND ?2 = 0) OR "
               "(f.is_inbox = 0 AND f.archiving = ?2)) ORDER BY f.is_inbox DESC, f.parent_id, f.position, f.id");
    rows->bind(1, static_cast<int64_t>(userId));
    rows->bind(2, archived ? 1 : 0);
    std::vector<Folder> folders;
    while (rows->executeStep()) folders.push_back(readFolder(*rows));
    return folders;
  });
}

std::optional<Folder> findFolder(Database& db, std::int64_t userId, std::int64_t folderId) {
  return db.reading([&](SQLite::Database& c) { return loadFolder(c, userId, folderId); });
}

std::expected<Folder, FolderError> createFolder(Database& db, std::int64_t userId, const std::string& name,
                                                std::optional<std::int64_t> parentId) {
  return db.locked([&](SQLite::Database& c) -> std::expected<Folder, FolderError> {
    // The checks run under the write lock, so no concurrent create takes the name between check
    // and insert.
    SQLite::Transaction tx(c, SQLite::TransactionBehavior::IMMEDIATE);
    if (!validParent(c, userId, parentId)) return std::unexpected(FolderError::BadParent);
    if (nameTaken(c, userId, parentId, name, 0)) return std::unexpected(FolderError::NameTaken);
    // The new folder goes last among its siblings: with positions 0, 1 and 4 it gets 5; a parent's
    // first child gets 0.
    SQLite::Statement insert(
        c,
        "INSERT INTO folders (user_id, parent_id, name, position, create_time) VALUES (?1, ?2, ?3, "
        "(SELECT IFNULL(MAX(position) + 1, 0) FROM folders WHERE user_id = ?1 AND parent_id IS ?2), ?4)");
    insert.bind(1, static_cast<int64_t>(userId));
    bindParent(insert, 2, parentId);
    insert.bind(3, name);
    insert.bind(4, static_cast<int64_t>(nowMs()));
    insert.exec();
    const auto id = c.getLastInsertRowid();
    touchLibrary(c, userId);
    tx.commit();
    // Read back after commit to return the stored row with its computed size.
    return *loadFolder(c, userId, id);
  });
}

std::expected<void, FolderError> updateFolder(Database& db, std::int64_t userId, std::int64_t folderId,
                                              const FolderChanges& changes) {
  return db.locked([&](SQLite::Database& c) -> std::expected<void, FolderError> {
    SQLite::Transaction tx(c, SQLite::TransactionBehavior::IMMEDIATE);
    auto folder = loadFolder(c, userId, folderId);
    if (!folder) return std::unexpected(FolderError::NotFound);
    // The inbox keeps its name and is never archived, but its cover may change.
    if (folder->isInbox && (changes.name || changes.archiving)) return std::unexpected(FolderError::IsInbox);
    if (changes.name && nameTaken(c, userId, folder->parentId, *changes.name, folderId)) {
      return std::unexpected(FolderError::NameTaken);
    }
    // -1 clears every cover field, and coverContent or coverAdaptive in the same change are then
    // ignored.
    if (changes.coverType && *changes.coverType == -1) {
      folder->coverType.reset();
      folder->coverContent.clear();
      folder->coverAdaptive = false;
    } else {
      if (changes.coverType) folder->coverType = *changes.coverType;
      if (changes.coverContent) folder->coverContent = *changes.coverContent;
      if (changes.coverAdaptive) folder->coverAdaptive = *changes.coverAdaptive;
    }
    SQLite::Statement update(
        c, "UPDATE folders SET name = ?, cover_type = ?, cover_content = ?, cover_adaptive = ? WHERE id = ?");
    // Unchanged fields are written back with their current values, so one statement serves every
    // kind of change.
    update.bind(1, changes.name.value_or(folder->name));
    if (folder->coverType)
      update.bind(2, *folder->coverType);
    else
      update.bind(2);
    update.bind(3, folder->coverContent);
    update.bind(4, folder->coverAdaptive ? 1 : 0);
    update.bind(5, static_cast<int64_t>(folderId));
    update.exec();
    if (changes.archiving) {
      // Archiving a folder archives its subfolders and every card under them with it; restoring
      // brings them all back.
      const int archiving = *changes.archiving ? 1 : 0;
      // subtree includes the folder itself. Cards already in the target state or in the recycle
      // bin are left alone, so their update_time does not move.
      for (auto id : subtree(c, folderId)) {
        SQLite::Statement archive(c, "UPDATE folders SET archiving = ? WHERE id = ?");
        archive.bind(1, archiving);
        archive.bind(2, static_cast<int64_t>(id));
        archive.exec();
        SQLite::Statement cards(
            c,
            "UPDATE cards SET archiving = ?1, update_time = ?2 WHERE user_id = ?3 AND folder_id = ?4 "
            "AND deleted_time IS NULL AND archiving <> ?1");
        cards.bind(1, archiving);
        cards.bind(2, static_cast<int64_t>(nowMs()));
        cards.bind(3, static_cast<int64_t>(userId));
        cards.bind(4, static_cast<int64_t>(id));
        cards.exec();
      }
    }
    touchLibrary(c, userId);
    tx.commit();
    return {};
  });
}

std::expected<void, FolderError> deleteFolder(Database& db, std::int64_t userId, std::int64_t folderId,
                                              bool withCards) {
  return db.locked([&](SQLite::Database& c) -> std::expected<void, FolderError> {
    SQLite::Transaction tx(c, SQLite::TransactionBehavior::IMMEDIATE);
    auto folder = loadFolder(c, userId, folderId);
    if (!folder) return std::unexpected(FolderError::NotFound);
    if (folder->isInbox) return std::unexpected(FolderError::IsInbox);
    // Without cards only the folder itself is emptied; its subfolders keep their cards and are
    // lifted below.
    const auto ids = withCards ? subtree(c, folderId) : std::vector<std::int64_t>{folderId};
    const std::int64_t now = nowMs();
    for (auto id : ids) {
      // Cards need a folder while they wait in the recycle bin: the inbox.
      SQLite::Statement cards(
          c, withCards ? "UPDATE cards SET deleted_time = IFNULL(deleted_time, ?1), folder_id = "
                         "(SELECT id FROM folders WHERE user_id = ?2 AND is_inbox = 1) WHERE folder_id = ?3"
                       : "UPDATE cards SET update_time = ?1, folder_id = "
                         "(SELECT id FROM folders WHERE user_id = ?2 AND is_inbox = 1) WHERE folder_id = ?3");
      cards.bind(1, static_cast<int64_t>(now));
      cards.bind(2, static_cast<int64_t>(userId));
      cards.bind(3, static_cast<int64_t>(id));
      cards.exec();
    }
    if (!withCards) {
      // Children take the deleted folder's parent, or become top level when it had none; their
      // positions stay as they were.
      SQLite::Statement lift(c, "UPDATE folders SET parent_id = ? WHERE parent_id = ?");
      bindParent(lift, 1, folder->parentId);
      lift.bind(2, static_cast<int64_t>(folderId));
      lift.exec();
    }
    SQLite::Statement remove(c, "DELETE FROM folders WHERE id = ?");
    remove.bind(1, static_cast<int64_t>(folderId));
    remove.exec();
    touchLibrary(c, userId);
    tx.commit();
    return {};
  });
}

std::expected<void, FolderError> placeFolders(Database& db, std::int64_t userId, const std::vector<Placement>& to,
                                              const std::vector<Placement>& from) {
  return db.locked([&](SQLite::Database& c) -> std::expected<void, FolderError> {
    SQLite::Transaction tx(c, SQLite::TransactionBehavior::IMMEDIATE);
    // from is applied before to, each list numbering positions from 0 in its own order: to = [A
    // under P, B under P] leaves A at 0 and B at 1.
    for (const auto* list : {&from, &to}) {
      std::int64_t position = 0;
      for (const auto& placement : *list) {
        auto folder = loadFolder(c, userId, placement.folderId);
        if (!folder) return std::unexpected(FolderError::NotFound);
        if (folder->isInbox) return std::unexpected(FolderError::IsInbox);
        // A placement under the inbox or an unknown folder fails here, and returning before commit
        // rolls back every earlier move.
        if (!validParent(c, userId, placement.parentId)) return std::unexpected(FolderError::BadParent);
        SQLite::Statement update(c, "UPDATE folders SET parent_id = ?, position = ? WHERE id = ?");
        bindParent(update, 1, placement.parentId);
        update.bind(2, static_cast<int64_t>(position++));
        update.bind(3, static_cast<int64_t>(placement.folderId));
        update.exec();
      }
    }
    // Cycles and sibling names are checked only after every folder has moved, since a valid final
    // layout can pass through states that would fail alone, such as two folders trading places.
    // Only the to list is checked.
    for (const auto& placement : to) {
      if (hasCycle(c, placement.folderId)) return std::unexpected(FolderError::BadParent);
      auto folder = loadFolder(c, userId, placement.folderId);
      if (nameTaken(c, userId, folder->parentId, folder->name, folder->id)) {
        return std::unexpected(FolderError::NameTaken);
      }
    }
    touchLibrary(c, userId);
    tx.commit();
    return {};
  });
}

}  // namespace vantu::store
