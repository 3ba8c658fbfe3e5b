// The tags a card carries, addressed by path ("Reading/Books"). Tag management
// itself (rename, move, merge) belongs to the tag endpoints.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <SQLiteCpp/Database.h>

namespace vantu::store {

// Drops empty segments: "a//b/" is "a/b".
[[nodiscard]] std::string normaliseTagPath(std::string_view path);
// The ids of the tags at these paths, creating missing tags and their parents.
[[nodiscard]] std::vector<std::int64_t> ensureTags(SQLite::Database& db, std::int64_t userId,
                                                   const std::vector<std::string>& paths);
void replaceCardTags(SQLite::Database& db, std::int64_t cardId, const std::vector<std::int64_t>& tagIds);
void addCardTags(SQLite::Database& db, std::int64_t cardId, const std::vector<std::int64_t>& tagIds);
void removeCardTags(SQLite::Database& db, std::int64_t userId, std::int64_t cardId,
                    const std::vector<std::int64_t>& tagIds);

}  // namespace vantu::store
