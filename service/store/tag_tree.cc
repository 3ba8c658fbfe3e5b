/*
 * Keeps a user's tags as a tree. Each row holds its parent id, its rank among its siblings and its
 * full slash-joined path, and each card count leaves out cards in the recycle bin. The changing
 * calls run in an IMMEDIATE transaction under the database lock. Moves and renames first pass
 * checkPlacement (no cycle, no name clash, depth at most kMaxTagDepth) and then go through place,
 * which reparents a tag and rewrites the paths of its whole subtree. An error returned before
 * commit leaves the transaction uncommitted, so it rolls back.
 */
#include "store/tag_tree.h"

#include <algorithm>

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include "store/accounts.h"
#include "store/tags.h"

namespace vantu::store {
namespace {

// The column order is what readTag expects; the last column counts the tag's cards outside the
// recycle bin.
constexpr const char* kTagColumns =
    "t.id, t.name, t.path, t.parent_id, t.rank, (SELECT COUNT(*) FROM card_tags ct JOIN cards c "
    "ON c.id = ct.card_id WHERE ct.tag_id = t.id AND c.deleted_time IS NULL)";

Tag readTag(SQLite::Statement& row) {
  Tag tag;
  tag.id = row.getColumn(0).getInt64();
  tag.name = row.getColumn(1).getString();
  tag.path = row.getColumn(2).getString();
  if (!row.getColumn(3).isNull()) tag.parentId = row.getColumn(3).getInt64();
  tag.rank = row.getColumn(4).getInt64();
  tag.cardCount = row.getColumn(5).getInt64();
  return tag;
}

// A missing value binds SQL NULL, which "IS ?" matches against root tags.
void bindOptional(SQLite::Statement& statement, int index, std::optional<std::int64_t> value) {
  if (value)
    statement.bind(index, static_cast<int64_t>(*value));
  else
    statement.bind(index);
}

std::optional<Tag> loadTag(SQLite::Database& c, std::int64_t userId, std::int64_t tagId) {
  SQLite::Statement row(c, std::string("SELECT ") + kTagColumns + " FROM tags t WHERE t.id = ? AND t.user_id = ?");
  row.bind(1, static_cast<int64_t>(tagId));
  row.bind(2, static_cast<int64_t>(userId));
  if (!row.executeStep()) return std::nullopt;
  return readTag(row);
}

std::optional<Tag> tagAtPath(SQLite::Database& c, std::int64_t userId, const std::string& path) {
  SQLite::Statement row(c, std::string("SELECT ") + kTagColumns + " FROM tags t WHERE t.user_id = ? AND t.path = ?");
  row.bind(1, static_cast<int64_t>(userId));
  row.bind(2, path);
  if (!row.executeStep()) return std::nullopt;
  return readTag(row);
}

// "a" is depth 1 and "a/b/c" depth 3.
int depth(const std::string& path) { return static_cast<int>(std::count(path.begin(), path.end(), '/')) + 1; }

bool within(const Tag& ancestor, const Tag& tag) {
  // Matching on the path plus a slash keeps "ab" out of "a"; a tag counts as within itself.
  return tag.path == ancestor.path || tag.path.starts_with(ancestor.path + "/");
}

// The deepest level in the tag's subtree.
int deepestBelow(SQLite::Database& c, std::int64_t userId, const Tag& tag) {
  // The numbered parameters reuse the path: rows whose path starts with it and a slash are its
  // descendants. The tag's own depth is the result when it has none.
  SQLite::Statement rows(c, "SELECT path FROM tags WHERE user_id = ?1 AND substr(path, 1, length(?2) + 1) = ?2 || '/'");
  rows.bind(1, static_cast<int64_t>(userId));
  rows.bind(2, tag.path);
  int deepest = depth(tag.path);
  while (rows.executeStep()) deepest = std::max(deepest, depth(rows.getColumn(0).getString()));
  return deepest;
}

std::string childPath(const std::optional<Tag>& parent, const std::string& name) {
  return parent ? parent->path + "/" + name : name;
}

// Whether the tag (with its subtree) may go below `parent` under `name`.
std::expected<void, TagError> checkPlacement(SQLite::Database& c, std::int64_t userId, const Tag& tag,
                                             const std::optional<Tag>& parent, const std::string& name) {
  // A parent inside the tag's subtree, or the tag itself, would make a cycle.
  if (parent && within(tag, *parent)) return std::unexpected(TagError::BadParent);
  auto namesake = tagAtPath(c, userId, childPath(parent, name));
  // Finding the tag itself at the new path is no clash, as when a tag is renamed to its own name.
  if (namesake && namesake->id != tag.id) return std::unexpected(TagError::NameTaken);
  const int parentDepth = parent ? depth(parent->path) : 0;
  // The subtree is deepest - depth(tag) + 1 levels tall and starts one below the parent: moving
  // "a/b" with deepest "a/b/c/d" (4) under a depth 1 parent gives 1 + 4 - 2 + 1 = 4 levels.
  if (parentDepth + deepestBelow(c, userId, tag) - depth(tag.path) + 1 > kMaxTagDepth) {
    return std::unexpected(TagError::TooDeep);
  }
  return {};
}

std::int64_t nextRank(SQLite::Database& c, std::int64_t userId, std::optional<std::int64_t> parentId) {
  // "IS ?" lets a NULL parent select the root tags; with no siblings MAX is NULL and the rank
  // becomes 0.
  SQLite::Statement row(c, "SELECT IFNULL(MAX(rank) + 1, 0) FROM tags WHERE user_id = ? AND parent_id IS ?");
  row.bind(1, static_cast<int64_t>(userId));
  bindOptional(row, 2, parentId);
  row.executeStep();
  return row.getColumn(0).getInt64();
}

// Sets the tag's parent, name and rank and rewrites the paths of its subtree.
void place(SQLite::Database& c, std::int64_t userId, const Tag& tag, const std::optional<Tag>& parent,
           const std::string& name, std::int64_t rank) {
  const std::string path = childPath(parent, name);
  // Only this tag's own row changes parent; its descendants keep theirs and only need new paths.
  SQLite::Statement update(c, "UPDATE tags SET parent_id = ?, name = ?, rank = ? WHERE id = ?");
  bindOptional(update, 1, parent ? std::optional(parent->id) : std::nullopt);
  update.bind(2, name);
  update.bind(3, static_cast<int64_t>(rank));
  update.bind(4, static_cast<int64_t>(tag.id));
  update.exec();
  // Swaps the old path prefix for the new one over the tag and its descendants: moving "a/b" to
  // "x/b" turns "a/b/c" into "x/b" followed by "/c". tag.path must still hold the path from before
  // this call.
  SQLite::Statement paths(c,
                          "UPDATE tags SET path = ?3 || substr(path, length(?2) + 1) WHERE user_id = ?1 AND "
                          "(path = ?2 OR substr(path, 1, length(?2) + 1) = ?2 || '/')");
  paths.bind(1, static_cast<int64_t>(userId));
  paths.bind(2, tag.path);
  paths.bind(3, path);
  paths.exec();
}

std::vector<Tag> children(SQLite::Database& c, std::int64_t userId, std::int64_t tagId) {
  SQLite::Statement rows(c, std::string("SELECT ") + kTagColumns +
                                " FROM tags t WHERE t.user_id = ? AND t.parent_id = ? ORDER BY t.rank, t.id");
  rows.bind(1, static_cast<int64_t>(userId));
  rows.bind(2, static_cast<int64_t>(tagId));
  std::vector<Tag> tags;
  while (rows.executeStep()) tags.push_back(readTag(rows));
  return tags;
}

void mergeInto(SQLite::Database& c, std::int64_t userId, const Tag& source, const Tag& target) {
  SQLite::Statement cards(
      c, "INSERT OR IGNORE INTO card_tags (card_id, tag_id) SELECT card_id, ? FROM card_tags WHERE tag_id = ?");
  cards.bind(1, static_cast<int64_t>(target.id));
  cards.bind(2, static_cast<int64_t>(source.id));
  cards.exec();
  // Each child either merges with a same-named child of the target or moves below the target as
  // its last child, so the source has no children left when it is deleted.
  for (const auto& child : children(c, userId, source.id)) {
    if (auto namesake = tagAtPath(c, userId, target.path + "/" + child.name)) {
      mergeInto(c, userId, child, *namesake);
    } else {
      place(c, userId, child, target, child.name, nextRank(c, userId, target.id));
    }
  }
  SQLite::Statement remove(c, "DELETE FROM tags WHERE id = ?");
  remove.bind(1, static_cast<int64_t>(source.id));
  remove.exec();
}

}  // namespace

std::vector<Tag> listTags(Database& db, std::int64_t userId) {
  return db.locked([&](SQLite::Database& c) {
    // Ordering by parent id puts root tags first, since SQLite sorts NULL before any number.
    SQLite::Statement rows(c, std::string("SELECT ") + kTagColumns +
                                  " FROM tags t WHERE t.user_id = ? ORDER BY t.parent_id, t.rank, t.id");
    rows.bind(1, static_cast<int64_t>(userId));
    std::vector<Tag> tags;
    while (rows.executeStep()) tags.push_back(readTag(rows));
    return tags;
  });
}

std::int64_t untaggedCardCount(Database& db, std::int64_t userId) {
  return db.locked([&](SQLite::Database& c) {
    // Counts cards outside the recycle bin that have no tag link at all.
    SQLite::Statement row(c,
                          "SELECT COUNT(*) FROM cards c WHERE c.user_id = ? AND c.deleted_time IS NULL "
                          "AND NOT EXISTS (SELECT 1 FROM card_tags ct WHERE ct.card_id = c.id)");
    row.bind(1, static_cast<int64_t>(userId));
    row.executeStep();
    return row.getColumn(0).getInt64();
  });
}

std::vector<Tag> recentTags(Database& db, std::int64_t userId, int limit) {
  return db.locked([&](SQLite::Database& c) {
    // Tags with a NULL use_time are left out, and the newest use comes first.
    SQLite::Statement rows(
        c,
        std::string("SELECT ") + kTagColumns +
            " FROM tags t WHERE t.user_id = ? AND t.use_time IS NOT NULL ORDER BY t.use_time DESC, t.id DESC LIMIT ?");
    rows.bind(1, static_cast<int64_t>(userId));
    rows.bind(2, limit);
    std::vector<Tag> tags;
    while (rows.executeStep()) tags.push_back(readTag(rows));
    return tags;
  });
}

std::expected<std::vector<Tag>, TagError> createTagPath(Database& db, std::int64_t userId, const std::string& path,
                                                        std::optional<std::int64_t> parentId) {
  return db.locked([&](SQLite::Database& c) -> std::expected<std::vector<Tag>, TagError> {
    // IMMEDIATE takes the write lock at the start, so no other writer can create the path between
    // the checks and the insert.
    SQLite::Transaction tx(c, SQLite::TransactionBehavior::IMMEDIATE);
    std::optional<Tag> parent;
    if (parentId) {
      parent = loadTag(c, userId, *parentId);
      if (!parent) return std::unexpected(TagError::BadParent);
    }
    const std::string full = childPath(parent, normaliseTagPath(path));
    if (depth(full) > kMaxTagDepth) return std::unexpected(TagError::TooDeep);
    // Only an existing tag at the full path is rejected; ancestors that already exist are no error
    // here.
    if (tagAtPath(c, userId, full)) return std::unexpected(TagError::NameTaken);
    (void)ensureTags(c, userId, {full});
    std::vector<Tag> tags;
    // Collects each prefix from the root down and dereferences every lookup, so each prefix must
    // exist after ensureTags: "a/b/c" yields "a", "a/b", then the whole path once find returns
    // npos.
    for (auto slash = full.find('/');; slash = full.find('/', slash + 1)) {
      tags.push_back(*tagAtPath(c, userId, full.substr(0, slash)));
      if (slash == std::string::npos) break;
    }
    touchLibrary(c, userId);
    tx.commit();
    return tags;
  });
}

std::expected<void, TagError> renameTag(Database& db, std::int64_t userId, std::int64_t tagId,
                                        const std::string& name) {
  return db.locked([&](SQLite::Database& c) -> std::expected<void, TagError> {
    SQLite::Transaction tx(c, SQLite::TransactionBehavior::IMMEDIATE);
    auto tag = loadTag(c, userId, tagId);
    if (!tag) return std::unexpected(TagError::NotFound);
    // The tag keeps its parent and rank; only its name and the paths of its subtree change.
    std::optional<Tag> parent = tag->parentId ? loadTag(c, userId, *tag->parentId) : std::nullopt;
    if (auto placed = checkPlacement(c, userId, *tag, parent, name); !placed) return placed;
    place(c, userId, *tag, parent, name, tag->rank);
    touchLibrary(c, userId);
    tx.commit();
    return {};
  });
}

std::int64_t deleteTags(Database& db, std::int64_t userId, const std::vector<std::int64_t>& tagIds) {
  return db.locked([&](SQLite::Database& c) {
    SQLite::Transaction tx(c, SQLite::TransactionBehavior::IMMEDIATE);
    std::int64_t deleted = 0;
    // Subtags and the cards' links to them go with the tag (ON DELETE CASCADE).
    SQLite::Statement remove(c, "DELETE FROM tags WHERE id = ? AND user_id = ?");
    for (auto id : tagIds) {
      // reset before rebinding lets one statement run for every id. exec returns the rows removed,
      // so unknown ids, other users' ids and repeats add 0.
      remove.reset();
      remove.bind(1, static_cast<int64_t>(id));
      remove.bind(2, static_cast<int64_t>(userId));
      deleted += remove.exec();
    }
    // The library is touched only when something was removed.
    if (deleted > 0) touchLibrary(c, userId);
    tx.commit();
    return deleted;
  });
}

std::expected<void, TagError> mergeTags(Database& db, std::int64_t userId, std::int64_t targetId,
                                        const std::vector<std::int64_t>& mergedIds) {
  return db.locked([&](SQLite::Database& c) -> std::expected<void, TagError> {
    SQLite::Transaction tx(c, SQLite::TransactionBehavior::IMMEDIATE);
    auto target = loadTag(c, userId, targetId);
    if (!target) return std::unexpected(TagError::NotFound);
    // All ids are checked before anything changes; a target inside a merged tag's subtree would
    // otherwise be merged into itself.
    for (auto id : mergedIds) {
      auto merged = loadTag(c, userId, id);
      if (!merged) return std::unexpected(TagError::NotFound);
      if (merged->id != target->id && within(*merged, *target)) return std::unexpected(TagError::BadParent);
    }
    for (auto id : mergedIds) {
      // An earlier merge may have merged this one already (it was below another merged tag).
      auto merged = loadTag(c, userId, id);
      target = loadTag(c, userId, targetId);
      // Merging the target into itself is skipped.
      if (!merged || merged->id == target->id) continue;
      // The merged tag's own level folds into the target, so its descendants end up depth(target)
      // + deepest - depth(merged) deep: target "x/y" (2) taking "m" with deepest "m/a/b" (3)
      // reaches 4.
      if (depth(target->path) + deepestBelow(c, userId, *merged) - depth(merged->path) > kMaxTagDepth) {
        return std::unexpected(TagError::TooDeep);
      }
      mergeInto(c, userId, *merged, *target);
    }
    touchLibrary(c, userId);
    tx.commit();
    return {};
  });
}

std::expected<void, TagError> moveTags(Database& db, std::int64_t userId, const std::vector<std::int64_t>& tagIds,
                                       std::optional<std::int64_t> parentId) {
  return db.locked([&](SQLite::Database& c) -> std::expected<void, TagError> {
    SQLite::Transaction tx(c, SQLite::TransactionBehavior::IMMEDIATE);
    for (auto id : tagIds) {
      auto tag = loadTag(c, userId, id);
      if (!tag) return std::unexpected(TagError::NotFound);
      std::optional<Tag> parent;
      if (parentId) {
        parent = loadTag(c, userId, *parentId);
        if (!parent) return std::unexpected(TagError::BadParent);
      }
      // A tag already under the parent keeps its rank; two empty optionals compare equal, so this
      // also covers a root tag moved to the root.
      if (tag->parentId == parentId) continue;
      if (auto placed = checkPlacement(c, userId, *tag, parent, tag->name); !placed) return placed;
      // A moved tag goes last among its new siblings.
      place(c, userId, *tag, parent, tag->name, nextRank(c, userId, parentId));
    }
    touchLibrary(c, userId);
    tx.commit();
    return {};
  });
}

std::expected<void, TagError> sortTag(Database& db, std::int64_t userId, std::int64_t tagId,
                                      std::optional<std::int64_t> parentId, std::optional<std::int64_t> priorId) {
  return db.locked([&](SQLite::Database& c) -> std::expected<void, TagError> {
    SQLite::Transaction tx(c, SQLite::TransactionBehavior::IMMEDIATE);
    auto tag = loadTag(c, userId, tagId);
    if (!tag) return std::unexpected(TagError::NotFound);
    std::optional<Tag> parent;
    if (parentId) {
      parent = loadTag(c, userId, *parentId);
      if (!parent) return std::unexpected(TagError::BadParent);
    }
    if (priorId) {
      auto prior = loadTag(c, userId, *priorId);
      // The prior tag must be another child of the destination parent.
      if (!prior || prior->parentId != parentId || prior->id == tagId) return std::unexpected(TagError::BadParent);
    }
    if (tag->parentId != parentId) {
      if (auto placed = checkPlacement(c, userId, *tag, parent, tag->name); !placed) return placed;
      // The rank set here is temporary; the renumbering below replaces it.
      place(c, userId, *tag, parent, tag->name, tag->rank);
    }
    // The tag itself is left out, so it appears only where it is inserted.
    SQLite::Statement rows(c, "SELECT id FROM tags WHERE user_id = ? AND parent_id IS ? AND id <> ? ORDER BY rank, id");
    rows.bind(1, static_cast<int64_t>(userId));
    bindOptional(rows, 2, parentId);
    rows.bind(3, static_cast<int64_t>(tagId));
    std::vector<std::int64_t> order;
    while (rows.executeStep()) order.push_back(rows.getColumn(0).getInt64());
    // Without a prior tag it goes first; with siblings 4, 7, 9 and prior 7 the order becomes 4, 7,
    // tag, 9, ranked 0 to 3.
    const auto after = priorId ? std::find(order.begin(), order.end(), *priorId) + 1 : order.begin();
    order.insert(after, tagId);
    SQLite::Statement rank(c, "UPDATE tags SET rank = ? WHERE id = ?");
    // Every sibling is renumbered from 0, which also closes gaps left by moves and deletes.
    for (std::size_t i = 0; i < order.size(); ++i) {
      rank.reset();
      rank.bind(1, static_cast<int64_t>(i));
      rank.bind(2, static_cast<int64_t>(order[i]));
      rank.exec();
    }
    touchLibrary(c, userId);
    tx.commit();
    return {};
  });
}

}  // namespace vantu::store
