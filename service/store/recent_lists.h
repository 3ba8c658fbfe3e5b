// The lists a user opened last (smart folders, folders, tags), for the search box.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/database.h"

namespace vantu::store {

// The kinds as the search box's entries number them.
enum class ListKind : int { SmartFolder = 3, Folder = 4, Tag = 5 };

struct RecentList {
  ListKind kind;
  std::int64_t id = 0;
  std::string name;
  std::optional<int> coverType;  // smart folders' and folders' icon
  std::string coverContent;
};

void rememberList(Database& db, std::int64_t userId, ListKind kind, std::int64_t listId);
// Newest first; lists since deleted (or archived folders) are left out.
[[nodiscard]] std::vector<RecentList> recentLists(Database& db, std::int64_t userId, int limit);

}  // namespace vantu::store
