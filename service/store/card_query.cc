#include "store/card_query.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <unordered_map>
#include <unordered_set>

#include <SQLiteCpp/Statement.h>

#include "http/params.h"
#include "store/card_rows.h"
#include "store/sql.h"

namespace vantu::store {
namespace {

const char* orderColumn(CardOrder order) {
  switch (order) {
    case CardOrder::Updated:
      return "c.update_time";
    case CardOrder::Title:
      return "c.title COLLATE NOCASE";
    case CardOrder::Url:
      return "c.target_url";
    default:
      return "c.create_time";
  }
}

// The same order as a plain expression, which no index serves.
std::string sortedOnceRead(CardOrder order) {
  return order == CardOrder::Title ? "(+c.title) COLLATE NOCASE" : std::string("+") + orderColumn(order);
}

// The ids of cards whose `columns` (of the substring index) contain `keyword`,
// case aside. From three characters on, the trigram index matches the keyword
// as a phrase itself (its wildcards are plain characters there); it folds the
// case of every script where LIKE folds ASCII letters only, so LIKE decides
// for a keyword beyond ASCII. A shorter keyword, which the index cannot
// narrow, scans its copy of the fields with LIKE (as "SELECT … UNION SELECT …").
void addSubstringHits(Sql& sql, std::initializer_list<const char*> columns, const std::string& keyword) {
  const bool plain = keyword.find_first_of("%_\\") == std::string::npos;
  const std::string pattern = plain ? "%" + keyword + "%" : likePattern(keyword);
  const auto addLike = [&](const char* column) {
    sql.add(std::string(column) + " LIKE ?", pattern);
    if (!plain) sql.add(" ESCAPE '\\'");
  };
  if (http::countChars(keyword) >= 3) {
    std::string phrase = "{";
    for (const char* column : columns) phrase += std::string(column) + " ";
    phrase += "} : \"";
    for (char c : keyword) phrase += c == '"' ? std::string("\"\"") : std::string(1, c);
    phrase += "\"";
    sql.add("SELECT rowid FROM cards_substrings WHERE cards_substrings MATCH ?", phrase);
    const bool ascii = std::ranges::none_of(keyword, [](char c) { return static_cast<unsigned char>(c) & 0x80; });
    if (ascii) return;
    const char* separator = " AND (";
    for (const char* column : columns) {
      sql.add(separator);
      addLike(column);
      separator = " OR ";
    }
    sql.add(")");
    return;
  }
  const char* separator = "";
  for (const char* column : columns) {
    sql.add(std::string(separator) + "SELECT rowid FROM cards_substrings WHERE ");
    addLike(column);
    separator = " UNION ";
  }
}

// The ids one keyword condition finds, as a SELECT: a literal substring, except
// full text, which matches the words through the index (a keyword without words
// matches nothing). Each is found through an index, never a test of every card.
void addConditionIds(Sql& sql, std::int64_t userId, const KeywordCondition& condition) {
  const std::string words = fullTextExpression(condition.keyword, false);
  const auto addTags = [&] {
    sql.add("SELECT ct.card_id FROM card_tags ct JOIN tags t ON t.id = ct.tag_id WHERE t.user_id = ?", userId)
        .add(" AND t.path LIKE ? ESCAPE '\\'", likePattern(condition.keyword));
  };
  const auto addFullText = [&] { sql.add("SELECT rowid FROM cards_fts WHERE cards_fts MATCH ?", words); };
  switch (condition.filterType) {
    case 3:
      addTags();
      break;
    case 4:
      addSubstringHits(sql, {"target_url"}, condition.keyword);
      break;
    case 5:
      addSubstringHits(sql, {"title", "description"}, condition.keyword);
      break;
    case 6:
      if (words.empty())
        sql.add("SELECT NULL WHERE 0");
      else
        addFullText();
      break;
    default:
      addSubstringHits(sql, {"title", "description", "target_url"}, condition.keyword);
      sql.add(" UNION ");
      addTags();
      if (!words.empty()) {
        sql.add(" UNION ");
        addFullText();
      }
  }
}

void addKeywordConditions(Sql& sql, std::int64_t userId, const std::vector<KeywordCondition>& conditions, bool all) {
  if (conditions.empty()) return;
  sql.add(" AND (");
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    if (i > 0) sql.add(all ? " AND " : " OR ");
    sql.add("c.id IN (");
    addConditionIds(sql, userId, conditions[i]);
    sql.add(")");
  }
  sql.add(")");
}

// Up to this many hits a page of them is read from the hits; past it, walking
// the user's cards in list order and checking each stops sooner.
constexpr std::int64_t kFewHits = 2000;
// The most top hits a best-match page checks against the list.
constexpr std::int64_t kMostCandidates = 5000;

// FROM and WHERE shared by the page and the count. `fromIndex` joins the
// full-text hits first instead of testing each card against them.
Sql whereClause(std::int64_t userId, const CardQuery& q, const std::string& match, bool fromIndex) {
  Sql sql;
  if (fromIndex) {
    // CROSS JOIN keeps the hits as the outer loop; the planner would otherwise
    // walk every card and run the match once per card. It would also read each
    // hit's whole row by its id, where the index holds what the filters test.
    sql.add(
        " FROM cards_fts CROSS JOIN cards c INDEXED BY cards_state_by_id ON c.id = cards_fts.rowid "
        "WHERE cards_fts MATCH ?",
        match);
    sql.add(" AND c.user_id = ?", userId);
  } else {
    sql.add(" FROM cards c WHERE c.user_id = ?", userId);
    if (!match.empty()) sql.add(" AND c.id IN (SELECT rowid FROM cards_fts WHERE cards_fts MATCH ?)", match);
  }
  sql.add(" AND c.deleted_time IS NULL AND c.archiving = ?", q.archived ? 1 : 0);
  if (q.scope == CardScope::Inbox) {
    sql.add(" AND c.folder_id = (SELECT id FROM folders WHERE user_id = ? AND is_inbox = 1)", userId);
  }
  if (q.scope == CardScope::Today) {
    const std::int64_t midnight = localMidnightMs();
    sql.add(" AND (c.create_time >= ?", midnight).add(" OR c.last_visit_time >= ?)", midnight);
  }
  if (q.folderId) sql.add(" AND c.folder_id = ?", *q.folderId);
  if (q.starred) sql.add(" AND c.star = ?", std::int64_t{*q.starred ? 1 : 0});
  // Annotated by the user: suggestions do not count.
  if (q.marked)
    sql.add(*q.marked ? " AND EXISTS (SELECT 1 FROM marks m WHERE m.card_id = c.id AND m.source_type <> 1)"
                      : " AND NOT EXISTS (SELECT 1 FROM marks m WHERE m.card_id = c.id AND m.source_type <> 1)");
  if (q.viewed) sql.add(*q.viewed ? " AND c.visit_count > 0" : " AND c.visit_count = 0");
  if (q.createdSince) sql.add(" AND c.create_time >= ?", *q.createdSince);
  addKeywordConditions(sql, userId, q.keywordConditions, q.allKeywordConditions);
  if (q.tagIds && q.tagIds->empty()) {
    sql.add(" AND NOT EXISTS (SELECT 1 FROM card_tags ct WHERE ct.card_id = c.id)");
  }
  if (q.tagIds) {
    for (auto tagId : *q.tagIds) {
      // As a set of ids, so the tag's few cards can drive the query instead of testing every card.
      sql.add(
             " AND c.id IN (SELECT ct.card_id FROM card_tags ct WHERE ct.tag_id IN ("
             "WITH RECURSIVE below(id) AS (SELECT ?",
             tagId)
          .add(" UNION SELECT t.id FROM tags t JOIN below ON t.parent_id = below.id) SELECT id FROM below))");
    }
  }
  addTypeFilter(sql, q.types, q.isArticle);
  if (!q.keyword.empty()) {
    sql.add(" AND c.id IN (");
    switch (q.keywordField) {
      case KeywordField::Title:
        addSubstringHits(sql, {"title"}, q.keyword);
        break;
      case KeywordField::Url:
        addSubstringHits(sql, {"target_url"}, q.keyword);
        break;
      case KeywordField::Any:
        addSubstringHits(sql, {"title", "description", "target_url"}, q.keyword);
        break;
    }
    sql.add(")");
  }
  return sql;
}

// Whether the list narrows the user's live cards (archived or not) by more than
// a smart folder's keywords.
bool narrowedBeyondKeywords(const CardQuery& q) {
  return q.scope != CardScope::All || q.folderId || q.tagIds || q.starred || q.marked || q.viewed || q.createdSince ||
         !q.types.empty() || !q.keyword.empty();
}

// Whether the list narrows nothing beyond the user's live cards, so nearly
// every full-text hit is one of its cards.
bool onlyLiveCards(const CardQuery& q) { return !narrowedBeyondKeywords(q) && q.keywordConditions.empty(); }

// The total of a list filtered by folder or scope alone, from the kept counts;
// none when other filters apply.
std::optional<std::int64_t> keptTotal(SQLite::Database& db, std::int64_t userId, const CardQuery& q) {
  const bool plain = q.fullTextMode == FullText::None && q.scope != CardScope::Today && !q.tagIds && !q.starred &&
                     !q.marked && !q.viewed && !q.createdSince && q.keywordConditions.empty() && q.types.empty() &&
                     q.keyword.empty();
  if (!plain) return std::nullopt;
  Sql sql;
  sql.add("SELECT COALESCE(SUM(live), 0) FROM card_counts WHERE user_id = ?", userId);
  sql.add(" AND archiving = ?", q.archived ? 1 : 0);
  if (q.scope == CardScope::Inbox) {
    sql.add(" AND folder_id = (SELECT id FROM folders WHERE user_id = ? AND is_inbox = 1)", userId);
  }
  if (q.folderId) sql.add(" AND folder_id = ?", *q.folderId);
  auto total = prepared(db, sql.text);
  sql.bindTo(*total);
  total->executeStep();
  return total->getColumn(0).getInt64();
}

// The list rows of `ids`, in that order; a few hundred to a statement, since
// a whole library can be asked for at once.
std::vector<Card> rowsInOrder(SQLite::Database& db, const std::vector<std::int64_t>& ids) {
  constexpr std::size_t kChunk = 500;
  std::vector<Card> cards;
  for (std::size_t from = 0; from < ids.size(); from += kChunk) {
    const std::size_t count = std::min(kChunk, ids.size() - from);
    auto rows = prepared(db, std::string("SELECT ") + rows::kListColumns + " FROM cards c WHERE c.id IN (" +
                                 rows::placeholders(count) + ")");
    for (std::size_t i = 0; i < count; ++i) rows->bind(static_cast<int>(i + 1), static_cast<int64_t>(ids[from + i]));
    for (auto& card : rows::readAll(db, *rows)) cards.push_back(std::move(card));
  }
  std::unordered_map<std::int64_t, std::size_t> position;
  for (std::size_t i = 0; i < ids.size(); ++i) position.emplace(ids[i], i);
  std::ranges::sort(cards, {}, [&](const Card& card) { return position.at(card.id); });
  return cards;
}

// The ids a statement answers, in id order without repeats.
std::vector<std::int64_t> sortedIds(SQLite::Statement& rows) {
  std::vector<std::int64_t> ids;
  while (rows.executeStep()) ids.push_back(rows.getColumn(0).getInt64());
  // The index's hits and a UNION's rows usually come in order already.
  if (!std::ranges::is_sorted(ids)) std::ranges::sort(ids);
  ids.erase(std::ranges::unique(ids).begin(), ids.end());
  return ids;
}

// The ids the list's search words and keyword conditions find (of any user;
// the list's other conditions narrow them), in id order; none when it has neither.
std::optional<std::vector<std::int64_t>> foundIds(SQLite::Database& db, std::int64_t userId, const CardQuery& q,
                                                  const std::string& match) {
  if (match.empty() && q.keywordConditions.empty()) return std::nullopt;
  std::optional<std::vector<std::int64_t>> found;
  const auto combine = [&](std::vector<std::int64_t> ids, bool all) {
    if (!found) {
      found = std::move(ids);
      return;
    }
    std::vector<std::int64_t> both;
    if (all)
      std::ranges::set_intersection(*found, ids, std::back_inserter(both));
    else
      std::ranges::set_union(*found, ids, std::back_inserter(both));
    found = std::move(both);
  };
  for (const auto& condition : q.keywordConditions) {
    Sql sql;
    addConditionIds(sql, userId, condition);
    auto rows = prepared(db, sql.text);
    sql.bindTo(*rows);
    combine(sortedIds(*rows), q.allKeywordConditions);
  }
  if (!match.empty()) {
    auto rows = prepared(db, "SELECT rowid FROM cards_fts WHERE cards_fts MATCH ?");
    rows->bind(1, match);
    combine(sortedIds(*rows), true);
  }
  return found;
}

// How many of `hits` are the user's live cards (archived or not), when the
// hits are so many that walking the user's cards in id order beside them is
// cheaper than looking each one up; none otherwise.
std::optional<std::int64_t> liveHitsWalked(SQLite::Database& db, std::int64_t userId, bool archived,
                                           const std::vector<std::int64_t>& hits) {
  CardQuery all;
  all.archived = archived;
  const std::int64_t live = keptTotal(db, userId, all).value_or(0);
  // A lookup costs about what reading eight entries in order does.
  if (static_cast<std::int64_t>(hits.size()) * 8 < live) return std::nullopt;
  auto ids = prepared(db,
                      "SELECT id FROM cards INDEXED BY cards_live_by_id "
                      "WHERE user_id = ? AND archiving = ? AND deleted_time IS NULL ORDER BY id");
  ids->bind(1, static_cast<int64_t>(userId));
  ids->bind(2, archived ? 1 : 0);
  std::int64_t count = 0;
  auto hit = hits.begin();
  while (hit != hits.end() && ids->executeStep()) {
    const std::int64_t id = ids->getColumn(0).getInt64();
    while (hit != hits.end() && *hit < id) ++hit;
    if (hit != hits.end() && *hit == id) ++count;
  }
  return count;
}

// The list's total: kept, or counted from what its words and keywords found
// (walked beside the user's cards or each checked in an index).
std::int64_t total(SQLite::Database& db, std::int64_t userId, const CardQuery& q, const std::string& match,
                   const std::optional<std::vector<std::int64_t>>& found) {
  if (auto kept = keptTotal(db, userId, q)) return *kept;
  if (found && !narrowedBeyondKeywords(q)) {
    if (auto walked = liveHitsWalked(db, userId, q.archived, *found)) return *walked;
  }
  Sql count = whereClause(userId, q, match, !match.empty());
  count.text = "SELECT COUNT(*)" + count.text;
  auto totals = prepared(db, count.text);
  count.bindTo(*totals);
  totals->executeStep();
  return totals->getColumn(0).getInt64();
}

// A best-match page read from the index's own ranking: the top hits of every
// user are ranked without looking at their cards, and only those are checked
// against the list. Exact as long as enough of them are the list's; none when
// too few are (the caller then ranks the list's hits itself).
std::optional<std::vector<std::int64_t>> bestMatchFromTopHits(SQLite::Database& db, std::int64_t userId,
                                                              const CardQuery& q, const std::string& match) {
  const std::int64_t wanted = q.page * q.pageSize;
  const std::int64_t candidates = 2 * wanted + 100;
  // Deep pages would check thousands of ids at once; they rank the list's hits.
  if (candidates > kMostCandidates) return std::nullopt;
  auto top = prepared(db,
                      "SELECT rowid FROM cards_fts WHERE cards_fts MATCH ? "
                      "ORDER BY bm25(cards_fts, 10.0, 4.0, 3.0, 1.0), rowid DESC LIMIT ?");
  top->bind(1, match);
  top->bind(2, static_cast<int64_t>(candidates));
  std::vector<std::int64_t> ranked;
  while (top->executeStep()) ranked.push_back(top->getColumn(0).getInt64());
  std::vector<std::int64_t> listed;
  if (!ranked.empty()) {
    Sql sql = whereClause(userId, q, "", false);
    sql.text = "SELECT c.id" + sql.text + " AND c.id IN (" + rows::placeholders(ranked.size()) + ")";
    for (auto id : ranked) sql.values.emplace_back(id);
    SQLite::Statement ids(db, sql.text);
    sql.bindTo(ids);
    std::unordered_set<std::int64_t> theirs;
    while (ids.executeStep()) theirs.insert(ids.getColumn(0).getInt64());
    for (auto id : ranked)
      if (theirs.contains(id)) listed.push_back(id);
  }
  // Every hit ranked, or the page lies within the ranked ones: anything left out ranks after them.
  const bool complete = static_cast<std::int64_t>(ranked.size()) < candidates;
  if (!complete && static_cast<std::int64_t>(listed.size()) < wanted) return std::nullopt;
  const auto from = std::min<std::size_t>(listed.size(), static_cast<std::size_t>(wanted - q.pageSize));
  const auto to = std::min<std::size_t>(listed.size(), static_cast<std::size_t>(wanted));
  return std::vector<std::int64_t>(listed.begin() + static_cast<std::ptrdiff_t>(from),
                                   listed.begin() + static_cast<std::ptrdiff_t>(to));
}

}  // namespace

std::string fullTextExpression(const std::string& text, bool prefixLast) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text + " ") {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      // A word of punctuation alone has no token to match; leave it out.
      const bool hasToken = std::any_of(word.begin(), word.end(), [](char ch) {
        return std::isalnum(static_cast<unsigned char>(ch)) || (static_cast<unsigned char>(ch) & 0x80);
      });
      if (hasToken) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  std::string expression;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string quoted = "\"";
    for (char c : words[i]) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    quoted += "\"";
    if (prefixLast && i + 1 == words.size()) quoted += "*";
    expression += (i ? " " : "") + quoted;
  }
  return expression;
}

std::expected<CardPage, QueryError> listCards(Database& db, std::int64_t userId, const CardQuery& q) {
  const std::string match =
      q.fullTextMode == FullText::None ? "" : fullTextExpression(q.fullText, q.fullTextMode == FullText::Prefix);
  // Search words without anything to match find nothing (not everything).
  if (q.fullTextMode != FullText::None && match.empty()) return CardPage{};
  return db.reading([&](SQLite::Database& c) -> std::expected<CardPage, QueryError> {
    CardPage page;
    const bool relevance = q.order == CardOrder::Relevance && !match.empty();
    // The total first; it then chooses how a search's page is read.
    std::optional<std::vector<std::int64_t>> found;
    try {
      found = foundIds(c, userId, q, match);
      page.total = total(c, userId, q, match, found);
    } catch (const SQLite::Exception&) {
      // A full-text expression the index cannot run (we quote words, so this is rare).
      if (!match.empty()) return std::unexpected(QueryError::BadSearch);
      throw;
    }
    // Many hits: ranking them all against the list costs a lookup each; the
    // index's top hits usually hold the page.
    if (relevance && page.total > kFewHits && onlyLiveCards(q) && !q.afterCardId) {
      try {
        if (auto ids = bestMatchFromTopHits(c, userId, q, match)) {
          page.cards = rowsInOrder(c, *ids);
          return page;
        }
      } catch (const SQLite::Exception&) {
        return std::unexpected(QueryError::BadSearch);
      }
    }
    const bool fromIndex = relevance || (!match.empty() && page.total <= kFewHits);
    // Many found in list order: the list is walked in its order and each card
    // checked against what was found above, until the page is full.
    const bool walkAgainstFound = found && !fromIndex && page.total > kFewHits;
    CardQuery walked = q;
    if (walkAgainstFound) walked.keywordConditions.clear();
    // The page's ids first, then their rows: sorting and skipping then move
    // ids alone instead of whole rows, whose text can run to many pages.
    Sql sql = whereClause(userId, walked, walkAgainstFound ? "" : match, fromIndex);
    sql.text = "SELECT c.id" + sql.text;
    const char* direction = q.ascending ? " ASC" : " DESC";
    if (q.afterCardId) {
      // Keyset paging: continue strictly after the cursor card in the same order.
      auto cursor =
          prepared(c, std::string("SELECT ") + orderColumn(q.order) + " FROM cards c WHERE c.id = ? AND c.user_id = ?");
      cursor->bind(1, static_cast<int64_t>(*q.afterCardId));
      cursor->bind(2, static_cast<int64_t>(userId));
      if (relevance || !cursor->executeStep()) return std::unexpected(QueryError::UnknownCursor);
      const auto key = cursor->getColumn(0);
      const std::string op = q.ascending ? " > " : " < ";
      const std::string column = orderColumn(q.order);
      if (key.isInteger()) {
        sql.add(" AND (" + column + ", c.id)" + op + "(?", key.getInt64()).add(", ?)", *q.afterCardId);
      } else {
        sql.add(" AND (" + column + ", c.id)" + op + "(?", key.getString()).add(", ?)", *q.afterCardId);
      }
    }
    if (relevance) {
      sql.add(" ORDER BY bm25(cards_fts, 10.0, 4.0, 3.0, 1.0), c.id DESC");
    } else {
      // A few cards found by keywords alone are sorted once read; walking the
      // list's order index would test every card to find them. "+" keeps the
      // index out. With other conditions the keywords' cards can be many more
      // than the list's, so those walk the index as before.
      const bool fewFound = match.empty() && page.total <= kFewHits && !q.keywordConditions.empty() &&
                            (q.keywordConditions.size() == 1 || !q.allKeywordConditions) && !narrowedBeyondKeywords(q);
      const std::string key = fewFound ? sortedOnceRead(q.order) : orderColumn(q.order);
      sql.add(" ORDER BY " + key + direction + ", c.id" + direction);
    }
    const std::int64_t skip = q.afterCardId ? 0 : (q.page - 1) * q.pageSize;
    if (!walkAgainstFound) {
      sql.add(" LIMIT ?", q.pageSize);
      if (!q.afterCardId) sql.add(" OFFSET ?", skip);
    }
    try {
      auto ids = prepared(c, sql.text);
      sql.bindTo(*ids);
      std::vector<std::int64_t> pageIds;
      std::int64_t skipped = 0;
      while (static_cast<std::int64_t>(pageIds.size()) < q.pageSize && ids->executeStep()) {
        const std::int64_t id = ids->getColumn(0).getInt64();
        if (walkAgainstFound && !std::ranges::binary_search(*found, id)) continue;
        if (walkAgainstFound && skipped < skip) {
          ++skipped;
          continue;
        }
        pageIds.push_back(id);
      }
      page.cards = rowsInOrder(c, pageIds);
    } catch (const SQLite::Exception&) {
      if (!match.empty()) return std::unexpected(QueryError::BadSearch);
      throw;
    }
    return page;
  });
}

std::int64_t countCards(Database& db, std::int64_t userId, const CardQuery& q) {
  const std::string match =
      q.fullTextMode == FullText::None ? "" : fullTextExpression(q.fullText, q.fullTextMode == FullText::Prefix);
  return db.reading([&](SQLite::Database& c) { return total(c, userId, q, match, foundIds(c, userId, q, match)); });
}

}  // namespace vantu::store
