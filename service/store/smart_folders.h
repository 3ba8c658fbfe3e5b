// Smart folders: saved card queries. Their conditions become a CardQuery, so
// the preview, the lists and the archived count all select the same cards.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "store/card_query.h"
#include "store/database.h"

namespace vantu::store {

// Each "show" choice: 0 any, 1 yes, 2 no; the time interval 0 any, 1 seven days, 2 thirty.
struct SmartConditions {
  std::vector<KeywordCondition> keywords;
  std::vector<int> types;   // empty: every type
  int articleState = 0;     // type 0: 0 all, 1 articles only, 2 plain pages only
  int filterCondition = 0;  // 0 any keyword, 1 all keywords
  int showMark = 0, showStarTarget = 0, showUnread = 0, createTimeIntervalType = 0;
};

struct SmartFolder {
  std::int64_t id = 0;
  std::string name;
  SmartConditions conditions;
  std::optional<int> coverType;
  std::string coverContent;
  bool coverAdaptive = false;
  std::int64_t position = 0;
};

// Only the fields that are set change; `coverType` -1 removes the icon.
struct SmartFolderEdit {
  std::optional<std::string> name;
  std::optional<std::vector<KeywordCondition>> keywords;
  std::optional<std::vector<int>> types;
  std::optional<int> articleState, filterCondition, showMark, showStarTarget, showUnread, createTimeIntervalType;
  std::optional<int> coverType;
  std::optional<std::string> coverContent;
  std::optional<bool> coverAdaptive;
};

enum class SmartFolderError { NotFound };

// Sets the fields the edit names.
void applyEdit(SmartFolder& folder, const SmartFolderEdit& edit);
// Narrows the query to the cards the conditions select.
void applyConditions(CardQuery& query, const SmartConditions& conditions);

[[nodiscard]] std::vector<SmartFolder> listSmartFolders(Database& db, std::int64_t userId);
[[nodiscard]] std::optional<SmartFolder> findSmartFolder(Database& db, std::int64_t userId, std::int64_t id);
// Unset conditions take their defaults; the new folder goes last.
[[nodiscard]] SmartFolder createSmartFolder(Database& db, std::int64_t userId, const SmartFolderEdit& edit);
[[nodiscard]] std::expected<void, SmartFolderError> updateSmartFolder(Database& db, std::int64_t userId,
                                                                      std::int64_t id, const SmartFolderEdit& edit);
[[nodiscard]] std::expected<void, SmartFolderError> deleteSmartFolder(Database& db, std::int64_t userId,
                                                                      std::int64_t id);
// Positions follow the list; every id must be one of the user's smart folders.
[[nodiscard]] std::expected<void, SmartFolderError> sortSmartFolders(Database& db, std::int64_t userId,
                                                                     const std::vector<std::int64_t>& ids);

}  // namespace vantu::store
