// Tag management: the tree with its order, and the changes the tag views make
// (create by path, rename, delete, merge, move, sort). Paths are stored on each
// tag, so every change that renames or re-parents a tag rewrites its subtree.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "store/database.h"

namespace vantu::store {

struct Tag {
  std::int64_t id = 0;
  std::string name;
  std::string path;
  std::optional<std::int64_t> parentId;
  std::int64_t rank = 0;
  std::int64_t cardCount = 0;  // cards outside the recycle bin carrying the tag itself
};

enum class TagError { NotFound, NameTaken, BadParent, TooDeep };

inline constexpr int kMaxTagDepth = 10;

// By parent, then rank.
[[nodiscard]] std::vector<Tag> listTags(Database& db, std::int64_t userId);
// Cards outside the recycle bin without any tag.
[[nodiscard]] std::int64_t untaggedCardCount(Database& db, std::int64_t userId);
// The tags most recently put on a card, newest first.
[[nodiscard]] std::vector<Tag> recentTags(Database& db, std::int64_t userId, int limit);
// Creates the missing tags of `path` (below `parentId` when given) and returns
// the tags of the whole path, root first; NameTaken when the last one exists.
[[nodiscard]] std::expected<std::vector<Tag>, TagError> createTagPath(Database& db, std::int64_t userId,
                                                                      const std::string& path,
                                                                      std::optional<std::int64_t> parentId);
[[nodiscard]] std::expected<void, TagError> renameTag(Database& db, std::int64_t userId, std::int64_t tagId,
                                                      const std::string& name);
// Deletes the tags with everything below them; returns how many of the listed
// tags were the user's. Cards keep their other tags.
[[nodiscard]] std::int64_t deleteTags(Database& db, std::int64_t userId, const std::vector<std::int64_t>& tagIds);
// The cards of each merged tag move to `targetId`; its subtags move below
// `targetId`, merging with namesakes there; then the merged tag is deleted.
[[nodiscard]] std::expected<void, TagError> mergeTags(Database& db, std::int64_t userId, std::int64_t targetId,
                                                      const std::vector<std::int64_t>& mergedIds);
// Moves each tag (with its subtree) under `parentId`, or to the top level; last among its new siblings.
[[nodiscard]] std::expected<void, TagError> moveTags(Database& db, std::int64_t userId,
                                                     const std::vector<std::int64_t>& tagIds,
                                                     std::optional<std::int64_t> parentId);
// Places the tag under `parentId` right after `priorId` (first when absent).
[[nodiscard]] std::expected<void, TagError> sortTag(Database& db, std::int64_t userId, std::int64_t tagId,
                                                    std::optional<std::int64_t> parentId,
                                                    std::optional<std::int64_t> priorId);

}  // namespace vantu::store
