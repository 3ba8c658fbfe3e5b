// Card lists: one query shape for every list, search and count the client asks for.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "store/cards.h"
#include "store/database.h"

namespace vantu::store {

enum class CardScope { All, Inbox, Today };
enum class CardOrder { Created, Updated, Title, Url, Relevance };
enum class KeywordField { Any, Title, Url };
enum class FullText { None, Words, Prefix };

// A smart folder's keyword condition; `filterType` 0 any field, 3 tags,
// 4 address, 5 title and description, 6 full text.
struct KeywordCondition {
  std::string keyword;
  int filterType = 0;
};

struct CardQuery {
  CardScope scope = CardScope::All;
  std::optional<std::int64_t> folderId;
  // Cards must carry every listed tag (or one below it); present but empty: untagged cards.
  std::optional<std::vector<std::int64_t>> tagIds;
  std::optional<bool> starred;
  std::optional<bool> marked;                // has marks (true) or none (false)
  std::optional<bool> viewed;                // opened at least once (true) or never (false)
  std::optional<std::int64_t> createdSince;  // ms since the epoch
  std::vector<KeywordCondition> keywordConditions;
  bool allKeywordConditions = false;  // every condition must match; else any
  bool archived = false;
  std::vector<int> types;         // empty: every type
  std::optional<bool> isArticle;  // narrows type 0 when it is among `types`
  KeywordField keywordField = KeywordField::Any;
  std::string keyword;   // substring match on the chosen field
  std::string fullText;  // words matched by the full-text index
  FullText fullTextMode = FullText::None;
  CardOrder order = CardOrder::Created;
  bool ascending = false;
  std::optional<std::int64_t> afterCardId;  // cursor: continue after this card
  std::int64_t page = 1;
  std::int64_t pageSize = 30;
};

struct CardPage {
  std::vector<Card> cards;
  std::int64_t total = 0;
};

enum class QueryError { UnknownCursor, BadSearch };

[[nodiscard]] std::expected<CardPage, QueryError> listCards(Database& db, std::int64_t userId, const CardQuery& query);
[[nodiscard]] std::int64_t countCards(Database& db, std::int64_t userId, const CardQuery& query);

// The full-text expression for typed words: each word quoted, so nothing the
// user types is read as query syntax. Empty when there are no words.
[[nodiscard]] std::string fullTextExpression(const std::string& text, bool prefixLast);

}  // namespace vantu::store
