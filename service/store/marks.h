// Marks: highlights and annotations inside cards, their lists and changes.
// Marks of cards in the recycle bin are kept but hidden from every read.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "store/card_query.h"
#include "store/database.h"

namespace vantu::store {

// `sourceType` of a highlight the insight suggested and the user has not kept. The reader and
// the insight panel show it; lists, counts and exports hold only the user's own marks, and
// neither making nor removing one changes the card's update time.
inline constexpr int kSuggestedMark = 1;

struct MarkRange {
  std::int64_t startParentIndex = 0;
  std::string startParentTagName;
  std::int64_t startTextOffset = 0;
  std::int64_t endParentIndex = 0;
  std::string endParentTagName;
  std::int64_t endTextOffset = 0;
};

struct Mark {
  std::int64_t id = 0;
  std::int64_t cardId = 0;
  std::int64_t seq = 0;
  int type = 0;
  int colorType = 0;
  int sourceType = 0;
  std::string text;
  std::optional<std::string> noteText;
  MarkRange range;
  std::string links;  // JSON array text
  std::string url;
  std::optional<double> ratio;
  std::string cover;
  bool isPrivate = false;
  std::int64_t createTime = 0, updateTime = 0;
};

struct MarkChanges {
  std::optional<int> colorType;
  std::optional<int> sourceType;
  std::optional<std::string> noteText;
};

enum class MarkOrder { Created, Updated, CardTitle, CardUrl };

struct MarkQuery {
  std::vector<int> cardTypes;     // empty: every type
  std::optional<bool> isArticle;  // narrows type 0
  std::vector<int> colorTypes;    // empty: every colour
  KeywordField keywordField = KeywordField::Any;
  std::string keyword;
  std::optional<std::int64_t> cardId;
  MarkOrder order = MarkOrder::Created;
  bool ascending = false;
  std::optional<std::int64_t> afterMarkId;  // cursor of the by-date form
  std::int64_t page = 1;
  std::int64_t pageSize = 30;
};

struct MarkPage {
  std::vector<Mark> marks;
  std::int64_t total = 0;
};

enum class MarkError { NotFound, CardNotFound, UnknownCursor };

// `mark.id` is ignored; the new mark gets a fresh 19-digit id.
// Adds the row on a connection already in a write transaction (imports write many at once); returns its id.
std::int64_t insertMark(SQLite::Database& c, std::int64_t userId, const Mark& mark);
[[nodiscard]] std::expected<Mark, MarkError> createMark(Database& db, std::int64_t userId, const Mark& mark);
[[nodiscard]] std::expected<Mark, MarkError> getMark(Database& db, std::int64_t userId, std::int64_t markId);
[[nodiscard]] std::expected<void, MarkError> updateMark(Database& db, std::int64_t userId, std::int64_t markId,
                                                        const MarkChanges& changes);
// Both answer how many of the listed marks were the user's.
[[nodiscard]] std::int64_t recolorMarks(Database& db, std::int64_t userId, const std::vector<std::int64_t>& ids,
                                        int colorType);
[[nodiscard]] std::int64_t deleteMarks(Database& db, std::int64_t userId, const std::vector<std::int64_t>& ids);
[[nodiscard]] std::expected<MarkPage, MarkError> listMarks(Database& db, std::int64_t userId, const MarkQuery& q);
[[nodiscard]] std::int64_t countMarks(Database& db, std::int64_t userId);
// The user's marks among `ids`, in the order listed.
[[nodiscard]] std::vector<Mark> marksByIds(Database& db, std::int64_t userId, const std::vector<std::int64_t>& ids);
enum class Suggestions { Leave, Include };
// A card's marks in reading order; suggestions only for the reader and the insight.
[[nodiscard]] std::vector<Mark> cardMarks(Database& db, std::int64_t userId, std::int64_t cardId,
                                          Suggestions suggestions);
// Ids of the cards with the newest marks, newest first.
[[nodiscard]] std::vector<std::int64_t> latestMarkedCardIds(Database& db, std::int64_t userId, int limit);

}  // namespace vantu::store
