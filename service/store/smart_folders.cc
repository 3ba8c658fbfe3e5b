/*
 * Stores each user's smart folders (saved card conditions with a cover and a position) and turns
 * their conditions into a CardQuery. Keywords are kept as a JSON array and card types as
 * comma-separated numbers; keywordsText and typesText write them, and readFolder reads them back
 * through keywordsFrom and typesFrom, with indexes that follow kColumns. Create and update both
 * load the row, run applyEdit on it in memory and write every column back with save, then
 * touchLibrary, all in one immediate transaction. sortSmartFolders rewrites positions in the order
 * given.
 */
#include "store/smart_folders.h"

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <nlohmann/json.hpp>

#include "store/accounts.h"

namespace vantu::store {
namespace {

constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;

constexpr const char* kColumns =
    "id, name, keywords, filters, article_state, filter_condition, show_mark, show_star_target, show_unread, "
    "create_time_interval_type, cover_type, cover_content, cover_adaptive, position";

// For example, {"news", 1} becomes [{"keyword":"news","filterType":1}].
std::string keywordsText(const std::vector<KeywordCondition>& keywords) {
  auto list = nlohmann::json::array();
  for (const auto& k : keywords) list.push_back({{"keyword", k.keyword}, {"filterType", k.filterType}});
  return list.dump();
}

std::vector<KeywordCondition> keywordsFrom(const std::string& text) {
  std::vector<KeywordCondition> keywords;
  // With exceptions off, text that is not JSON parses to a discarded value, which is no array, so
  // bad or empty text yields no keywords. A field missing from an element reads as "" or 0.
  auto list = nlohmann::json::parse(text, nullptr, false);
  if (!list.is_array()) return keywords;
  for (const auto& k : list) keywords.push_back({k.value("keyword", ""), k.value("filterType", 0)});
  return keywords;
}

std::string typesText(const std::vector<int>& types) {
  std::string text;
  // For example, {2, 7} gives "2,7", and an empty list gives "", which typesFrom reads back as no
  // types.
  for (int type : types) text += (text.empty() ? "" : ",") + std::to_string(type);
  return text;
}

std::vector<int> typesFrom(const std::string& text) {
  std::vector<int> types;
  std::size_t start = 0;
  while (start < text.size()) {
    auto comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    // Each piece between commas goes through std::stoi, so the text must be the kind typesText
    // writes.
    types.push_back(std::stoi(text.substr(start, comma - start)));
    start = comma + 1;
  }
  return types;
}

SmartFolder readFolder(SQLite::Statement& row) {
  SmartFolder f;
  f.id = row.getColumn(0).getInt64();
  f.name = row.getColumn(1).getString();
  f.conditions.keywords = keywordsFrom(row.getColumn(2).getString());
  f.conditions.types = typesFrom(row.getColumn(3).getString());
  f.conditions.articleState = row.getColumn(4).getInt();
  f.conditions.filterCondition = row.getColumn(5).getInt();
  f.conditions.showMark = row.getColumn(6).getInt();
  f.conditions.showStarTarget = row.getColumn(7).getInt();
  f.conditions.showUnread = row.getColumn(8).getInt();
  f.conditions.createTimeIntervalType = row.getColumn(9).getInt();
  // A NULL cover_type means no cover, the state that applyEdit sets for coverType -1.
  if (!row.getColumn(10).isNull()) f.coverType = row.getColumn(10).getInt();
  f.coverContent = row.getColumn(11).getString();
  f.coverAdaptive = row.getColumn(12).getInt() != 0;
  f.position = row.getColumn(13).getInt64();
  return f;
}

std::optional<SmartFolder> load(SQLite::Database& c, std::int64_t userId, std::int64_t id) {
  // Both id and owner must match, so another user's folder reads as not found.
  auto row = prepared(c, std::string("SELECT ") + kColumns + " FROM smart_folders WHERE id = ? AND user_id = ?");
  row->bind(1, static_cast<int64_t>(id));
  row->bind(2, static_cast<int64_t>(userId));
  if (!row->executeStep()) return std::nullopt;
  return readFolder(*row);
}

}  // namespace

// Fields absent from the edit keep their values. A coverType of -1 clears the whole cover and
// returns at once, so any coverContent or coverAdaptive in the same edit is ignored.
void applyEdit(SmartFolder& f, const SmartFolderEdit& edit) {
  auto& k = f.conditions;
  if (edit.name) f.name = *edit.name;
  if (edit.keywords) k.keywords = *edit.keywords;
  if (edit.types) k.types = *edit.types;
  k.articleState = edit.articleState.value_or(k.articleState);
  k.filterCondition = edit.filterCondition.value_or(k.filterCondition);
  k.showMark = edit.showMark.value_or(k.showMark);
  k.showStarTarget = edit.showStarTarget.value_or(k.showStarTarget);
  k.showUnread = edit.showUnread.value_or(k.showUnread);
  k.createTimeIntervalType = edit.createTimeIntervalType.value_or(k.createTimeIntervalType);
  if (edit.coverType && *edit.coverType == -1) {
    f.coverType.reset();
    f.coverContent.clear();
    f.coverAdaptive = false;
    return;
  }
  if (edit.coverType) f.coverType = *edit.coverType;
  if (edit.coverContent) f.coverContent = *edit.coverContent;
  if (edit.coverAdaptive) f.coverAdaptive = *edit.coverAdaptive;
}

namespace {

// Writes every editable column from f, matching on id alone; both callers get f from load, which
// checked the owner. position and create_time stay untouched.
void save(SQLite::Database& c, const SmartFolder& f) {
  SQLite::Statement update(
      c,
      "UPDATE smart_folders SET name = ?, keywords = ?, filters = ?, article_state = ?, filter_condition = ?, "
      "show_mark = ?, show_star_target = ?, show_unread = ?, create_time_interval_type = ?, cover_type = ?, "
      "cover_content = ?, cover_adaptive = ? WHERE id = ?");
  const auto& k = f.conditions;
  update.bind(1, f.name);
  update.bind(2, keywordsText(k.keywords));
  update.bind(3, typesText(k.types));
  update.bind(4, k.articleState);
  update.bind(5, k.filterCondition);
  update.bind(6, k.showMark);
  update.bind(7, k.showStarTarget);
  update.bind(8, k.showUnread);
  update.bind(9, k.createTimeIntervalType);
  if (f.coverType)
    update.bind(10, *f.coverType);
  else
    update.bind(10);
  update.bind(11, f.coverContent);
  update.bind(12, f.coverAdaptive ? 1 : 0);
  update.bind(13, static_cast<int64_t>(f.id));
  update.exec();
}

}  // namespace

void applyConditions(CardQuery& query, const SmartConditions& k) {
  if (!k.types.empty()) {
    query.types = k.types;
    // Types, and with them the article state, apply only when some are listed. articleState 0
    // leaves isArticle open, 1 asks for articles, and any other value for non-articles.
    query.isArticle = k.articleState == 0 ? std::nullopt : std::optional(k.articleState == 1);
  }
  query.keywordConditions = k.keywords;
  query.allKeywordConditions = k.filterCondition == 1;
  // For marks and stars, 1 means yes and other nonzero values mean no; for showUnread only 2 sets
  // viewed to true. Zero leaves each of these filters open.
  if (k.showMark != 0) query.marked = k.showMark == 1;
  if (k.showStarTarget != 0) query.starred = k.showStarTarget == 1;
  if (k.showUnread != 0) query.viewed = k.showUnread == 2;
  // Interval 1 means the last 7 days and any other nonzero value the last 30. With now at
  // 1,000,000,000,000 and type 1, createdSince is 1,000,000,000,000 − 604,800,000 =
  // 999,395,200,000.
  if (k.createTimeIntervalType != 0) query.createdSince = nowMs() - (k.createTimeIntervalType == 1 ? 7 : 30) * kDayMs;
}

std::vector<SmartFolder> listSmartFolders(Database& db, std::int64_t userId) {
  return db.reading([&](SQLite::Database& c) {
    SQLite::Statement rows(
        c, std::string("SELECT ") + kColumns + " FROM smart_folders WHERE user_id = ? ORDER BY position, id");
    rows.bind(1, static_cast<int64_t>(userId));
    std::vector<SmartFolder> folders;
    while (rows.executeStep()) folders.push_back(readFolder(rows));
    return folders;
  });
}

std::optional<SmartFolder> findSmartFolder(Database& db, std::int64_t userId, std::int64_t id) {
  return db.reading([&](SQLite::Database& c) { return load(c, userId, id); });
}

SmartFolder createSmartFolder(Database& db, std::int64_t userId, const SmartFolderEdit& edit) {
  return db.locked([&](SQLite::Database& c) {
    SQLite::Transaction tx(c, SQLite::TransactionBehavior::IMMEDIATE);
    // The new folder goes last: its position is one past the user's highest, or 0 for the first
    // folder. The name starts empty, and applyEdit and save then fill in the edit.
    SQLite::Statement insert(c,
                             "INSERT INTO smart_folders (user_id, name, position, create_time) VALUES (?1, '', "
                             "(SELECT IFNULL(MAX(position) + 1, 0) FROM smart_folders WHERE user_id = ?1), ?2)");
    insert.bind(1, static_cast<int64_t>(userId));
    insert.bind(2, static_cast<int64_t>(nowMs()));
    insert.exec();
    // load reads the row just inserted on this connection and owned by this user, so the
    // dereference holds.
    auto folder = *load(c, userId, c.getLastInsertRowid());
    applyEdit(folder, edit);
    save(c, folder);
    touchLibrary(c, userId);
    tx.commit();
    return folder;
  });
}

std::expected<void, SmartFolderError> updateSmartFolder(Database& db, std::int64_t userId, std::int64_t id,
                                                        const SmartFolderEdit& edit) {
  return db.locked([&](SQLite::Database& c) -> std::expected<void, SmartFolderError> {
    SQLite::Transaction tx(c, SQLite::TransactionBehavior::IMMEDIATE);
    auto folder = load(c, userId, id);
    // Returning before commit leaves the transaction uncommitted, and it rolls back when
    // destroyed.
    if (!folder) return std::unexpected(SmartFolderError::NotFound);
    applyEdit(*folder, edit);
    save(c, *folder);
    touchLibrary(c, userId);
    tx.commit();
    return {};
  });
}

std::expected<void, SmartFolderError> deleteSmartFolder(Database& db, std::int64_t userId, std::int64_t id) {
  return db.locked([&](SQLite::Database& c) -> std::expected<void, SmartFolderError> {
    SQLite::Statement remove(c, "DELETE FROM smart_folders WHERE id = ? AND user_id = ?");
    remove.bind(1, static_cast<int64_t>(id));
    remove.bind(2, static_cast<int64_t>(userId));
    // The library is touched only when a row was actually removed; a folder of another user
    // removes nothing and gives NotFound.
    if (remove.exec() == 0) return std::unexpected(SmartFolderError::NotFound);
    touchLibrary(c, userId);
    return {};
  });
}

std::expected<void, SmartFolderError> sortSmartFolders(Database& db, std::int64_t userId,
                                                       const std::vector<std::int64_t>& ids) {
  return db.locked([&](SQLite::Database& c) -> std::expected<void, SmartFolderError> {
    SQLite::Transaction tx(c, SQLite::TransactionBehavior::IMMEDIATE);
    SQLite::Statement place(c, "UPDATE smart_folders SET position = ? WHERE id = ? AND user_id = ?");
    // Each folder's position becomes its index in ids, so [9, 4] puts 9 at 0 and 4 at 1. An id the
    // user doesn't own stops the loop with NotFound, and the uncommitted transaction undoes the
    // positions already written. Folders left out of ids keep their old positions.
    for (std::size_t i = 0; i < ids.size(); ++i) {
      // reset clears the previous run so the statement can run again with new bindings.
      place.reset();
      place.bind(1, static_cast<int64_t>(i));
      place.bind(2, static_cast<int64_t>(ids[i]));
      place.bind(3, static_cast<int64_t>(userId));
      if (place.exec() == 0) return std::unexpected(SmartFolderError::NotFound);
    }
    touchLibrary(c, userId);
    tx.commit();
    return {};
  });
}

}  // namespace vantu::store
