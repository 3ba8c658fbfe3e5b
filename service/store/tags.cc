/*
 * Resolves tag paths to tag ids and edits the tag links of one card. ensureTags normalises each
 * path and walks it from the root, finding or inserting one tags row per level, and its ids are
 * what addCardTags and replaceCardTags take. addCardTags also stamps each linked tag's use_time,
 * while removeCardTags only deletes links to tags of the given user. Every function works on the
 * connection it is handed and opens no transaction of its own.
 */
#include "store/tags.h"

#include <algorithm>
#include <optional>

#include <SQLiteCpp/Statement.h>

#include "store/database.h"

namespace vantu::store {

// Splits on '/' and keeps only non-empty segments, joined by single slashes: "/a//b/" gives "a/b",
// and a path of only slashes gives an empty string.
std::string normaliseTagPath(std::string_view path) {
  std::string out;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const auto segment = path.substr(0, slash);
    if (!segment.empty()) {
      if (!out.empty()) out += '/';
      out += segment;
    }
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return out;
}

std::vector<std::int64_t> ensureTags(SQLite::Database& db, std::int64_t userId, const std::vector<std::string>& paths) {
  std::vector<std::int64_t> ids;
  // Both statements are prepared once and reset for each step. The rank subquery puts a new tag
  // last among its siblings, and "parent_id IS ?2" also matches NULL, so top-level tags are ranked
  // among themselves.
  auto find = prepared(db, "SELECT id FROM tags WHERE user_id = ? AND path = ?");
  auto insert = prepared(db,
                         "INSERT INTO tags (user_id, parent_id, name, path, rank, create_time) VALUES (?1, ?2, ?3, ?4, "
                         "(SELECT IFNULL(MAX(rank) + 1, 0) FROM tags WHERE user_id = ?1 AND parent_id IS ?2), ?5)");
  for (const auto& raw : paths) {
    const std::string path = normaliseTagPath(raw);
    if (path.empty()) continue;
    // Walk the path from the root, creating each missing level.
    std::optional<std::int64_t> parent;
    // Each pass extends the prefix to the next '/': for "a/b" the prefixes are "a", then "a/b",
    // when find returns npos, substr takes the whole path and the loop ends. Searching from end +
    // 1 is enough because a normalised path never starts with a slash.
    std::size_t end = 0;
    while (end != std::string::npos) {
      end = path.find('/', end + 1);
      const std::string prefix = path.substr(0, end);
      // The new tag's name is the last segment of the prefix.
      const std::string name = prefix.substr(prefix.rfind('/') == std::string::npos ? 0 : prefix.rfind('/') + 1);
      find->reset();
      find->bind(1, static_cast<int64_t>(userId));
      find->bind(2, prefix);
      if (find->executeStep()) {
        parent = find->getColumn(0).getInt64();
        // An existing level is left untouched and becomes the parent of the next level.
        continue;
      }
      insert->reset();
      insert->bind(1, static_cast<int64_t>(userId));
      if (parent)
        insert->bind(2, static_cast<int64_t>(*parent));
      else
        insert->bind(2);
      insert->bind(3, name);
      insert->bind(4, prefix);
      insert->bind(5, static_cast<int64_t>(nowMs()));
      insert->exec();
      // The new row is the parent of the next level, or after the last level the tag of the full
      // path.
      parent = db.getLastInsertRowid();
    }
    // Only the full path's tag is collected, once even when several inputs normalise to the same
    // path, in order of first appearance.
    if (parent && std::find(ids.begin(), ids.end(), *parent) == ids.end()) ids.push_back(*parent);
  }
  return ids;
}

void addCardTags(SQLite::Database& db, std::int64_t cardId, const std::vector<std::int64_t>& tagIds) {
  // OR IGNORE keeps an existing link as it is, while the tag's use_time below is still refreshed.
  auto insert = prepared(db, "INSERT OR IGNORE INTO card_tags (card_id, tag_id) VALUES (?, ?)");
  auto used = prepared(db, "UPDATE tags SET use_time = ? WHERE id = ?");
  const std::int64_t now = nowMs();
  for (auto tagId : tagIds) {
    insert->reset();
    insert->bind(1, static_cast<int64_t>(cardId));
    insert->bind(2, static_cast<int64_t>(tagId));
    insert->exec();
    used->reset();
    used->bind(1, static_cast<int64_t>(now));
    used->bind(2, static_cast<int64_t>(tagId));
    used->exec();
  }
}

void replaceCardTags(SQLite::Database& db, std::int64_t cardId, const std::vector<std::int64_t>& tagIds) {
  SQLite::Statement clear(db, "DELETE FROM card_tags WHERE card_id = ?");
  clear.bind(1, static_cast<int64_t>(cardId));
  clear.exec();
  addCardTags(db, cardId, tagIds);
}

void removeCardTags(SQLite::Database& db, std::int64_t userId, std::int64_t cardId,
                    const std::vector<std::int64_t>& tagIds) {
  // The subquery restricts removal to tags of userId, so ids of another user's tags remove
  // nothing.
  SQLite::Statement remove(db,
                           "DELETE FROM card_tags WHERE card_id = ? AND tag_id = ? "
                           "AND tag_id IN (SELECT id FROM tags WHERE user_id = ?)");
  for (auto tagId : tagIds) {
    remove.reset();
    remove.bind(1, static_cast<int64_t>(cardId));
    remove.bind(2, static_cast<int64_t>(tagId));
    remove.bind(3, static_cast<int64_t>(userId));
    remove.exec();
  }
}

}  // namespace vantu::store
