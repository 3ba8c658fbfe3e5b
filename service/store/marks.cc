/*
 * Stores and reads a user's marks, each public call running inside one db.locked or db.reading
 * callback. Reads share one column list and one of two FROM clauses. Both clauses join the card,
 * so marks of binned cards never come back, and the narrower clause also drops suggested marks.
 * Writes that change the user's marks call touchLibrary. Adding, keeping or removing one of the
 * user's own marks also bumps the card's update time through touchCard. Listing builds its WHERE
 * text and bound values in an Sql builder, once for the count and again for the page.
 */
#include "store/marks.h"

#include <random>

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include "store/accounts.h"
#include "store/sql.h"

namespace vantu::store {
namespace {

// `m` is the marks table, `c` its card; marks of binned cards stay hidden.
constexpr const char* kMarkColumns =
    "m.id, m.card_id, m.seq, m.type, m.color_type, m.source_type, m.text, m.note_text, "
    "m.start_parent_index, m.start_parent_tag_name, m.start_text_offset, m.end_parent_index, "
    "m.end_parent_tag_name, m.end_text_offset, m.links, m.url, m.ratio, m.cover, m.is_private, "
    "m.create_time, m.update_time";
// The card's state comes from an index: its row may hold pages of article text before it.
constexpr const char* kVisibleMarks =
    " FROM marks m JOIN cards c INDEXED BY cards_state_by_id ON c.id = m.card_id WHERE m.user_id = ? "
    "AND c.deleted_time IS NULL";
// Same as the visible clause plus source_type <> 1, which drops suggestions; every use binds the
// user id as its first parameter.
constexpr const char* kOwnMarks =
    " FROM marks m JOIN cards c INDEXED BY cards_state_by_id ON c.id = m.card_id WHERE m.user_id = ? "
    "AND c.deleted_time IS NULL AND m.source_type <> 1";
// The literal 1 in the clause above must equal kSuggestedMark; the build stops here if the
// constant changes without the SQL.
static_assert(kSuggestedMark == 1);

// Column indexes follow the order of kMarkColumns, so adding or moving a column there means
// renumbering here; NULL note_text and ratio become empty optionals.
Mark readMark(SQLite::Statement& row) {
  Mark mark;
  mark.id = row.getColumn(0).getInt64();
  mark.cardId = row.getColumn(1).getInt64();
  mark.seq = row.getColumn(2).getInt64();
  mark.type = row.getColumn(3).getInt();
  mark.colorType = row.getColumn(4).getInt();
  mark.sourceType = row.getColumn(5).getInt();
  mark.text = row.getColumn(6).getString();
  if (!row.getColumn(7).isNull()) mark.noteText = row.getColumn(7).getString();
  mark.range = MarkRange{row.getColumn(8).getInt64(),  row.getColumn(9).getString(),  row.getColumn(10).getInt64(),
                         row.getColumn(11).getInt64(), row.getColumn(12).getString(), row.getColumn(13).getInt64()};
  mark.links = row.getColumn(14).getString();
  mark.url = row.getColumn(15).getString();
  if (!row.getColumn(16).isNull()) mark.ratio = row.getColumn(16).getDouble();
  mark.cover = row.getColumn(17).getString();
  mark.isPrivate = row.getColumn(18).getInt() != 0;
  mark.createTime = row.getColumn(19).getInt64();
  mark.updateTime = row.getColumn(20).getInt64();
  return mark;
}

// Uses the visible clause, so a suggested mark is found, while a mark of a binned card, another
// user's mark or an unknown id gives nullopt.
std::optional<Mark> loadMark(SQLite::Database& c, std::int64_t userId, std::int64_t markId) {
  auto row = prepared(c, std::string("SELECT ") + kMarkColumns + kVisibleMarks + " AND m.id = ?");
  row->bind(1, static_cast<int64_t>(userId));
  row->bind(2, static_cast<int64_t>(markId));
  if (!row->executeStep()) return std::nullopt;
  return readMark(*row);
}

// A random id of exactly 19 decimal digits that no mark has yet.
std::int64_t freshMarkId(SQLite::Database& c) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  // The bounds are 10^18, the smallest 19-digit number, and INT64_MAX, which also has 19 digits,
  // so every draw has exactly 19; the generator is per thread and seeded once.
  std::uniform_int_distribution<std::int64_t> digits19(1'000'000'000'000'000'000, INT64_MAX);
  SQLite::Statement taken(c, "SELECT 1 FROM marks WHERE id = ?");
  // Draws until an id has no row; the check only holds up to the insert while the caller keeps its
  // write transaction open.
  for (;;) {
    const auto id = digits19(random);
    taken.reset();
    taken.bind(1, static_cast<int64_t>(id));
    if (!taken.executeStep()) return id;
  }
}

// MarkOrder::Created takes the default branch; title sorting ignores letter case, and listMarks
// appends m.id in the same direction to break ties.
const char* orderColumn(MarkOrder order) {
  switch (order) {
    case MarkOrder::Updated:
      return "m.update_time";
    case MarkOrder::CardTitle:
      return "c.title COLLATE NOCASE";
    case MarkOrder::CardUrl:
      return "c.target_url";
    default:
      return "m.create_time";
  }
}

// Built fresh for both the count and the page so each statement gets its own bound values; the
// user id always binds first, through kOwnMarks.
Sql whereClause(std::int64_t userId, const MarkQuery& q) {
  Sql sql;
  sql.add(kOwnMarks, userId);
  if (q.cardId) sql.add(" AND m.card_id = ?", *q.cardId);
  addTypeFilter(sql, q.cardTypes, q.isArticle);
  if (!q.colorTypes.empty()) {
    // With colorTypes {2, 3} this yields "IN (-1, ?, ?)" binding 2 and 3, so a color_type of -1
    // also matches whenever a colour filter is set.
    sql.add(" AND m.color_type IN (-1");
    for (int color : q.colorTypes) sql.add(", ?", std::int64_t{color});
    sql.add(")");
  }
  if (!q.keyword.empty()) {
    // The pattern is matched with backslash as the escape character; for Any it is bound four
    // times, once for each column in the OR group.
    const std::string pattern = likePattern(q.keyword);
    switch (q.keywordField) {
      case KeywordField::Title:
        sql.add(" AND c.title LIKE ? ESCAPE '\\'", pattern);
        break;
      case KeywordField::Url:
        sql.add(" AND c.target_url LIKE ? ESCAPE '\\'", pattern);
        break;
      case KeywordField::Any:
        sql.add(" AND (m.text LIKE ? ESCAPE '\\'", pattern)
            .add(" OR m.note_text LIKE ? ESCAPE '\\'", pattern)
            .add(" OR c.title LIKE ? ESCAPE '\\'", pattern)
            .add(" OR c.target_url LIKE ? ESCAPE '\\')", pattern);
        break;
    }
  }
  return sql;
}

// Prepares the built text, binds the builder's values in order and collects every row.
std::vector<Mark> readMarks(SQLite::Database& c, const Sql& sql) {
  auto rows = prepared(c, sql.text);
  sql.bindTo(*rows);
  std::vector<Mark> marks;
  while (rows->executeStep()) marks.push_back(readMark(*rows));
  return marks;
}

// Matches the card by id alone; each caller takes the card id from a card or mark already checked
// against the user.
void touchCard(SQLite::Database& c, std::int64_t cardId) {
  SQLite::Statement touch(c, "UPDATE cards SET update_time = ? WHERE id = ?");
  touch.bind(1, static_cast<int64_t>(nowMs()));
  touch.bind(2, static_cast<int64_t>(cardId));
  touch.exec();
}

}  // namespace

// Both time columns take parameter 21, so a new mark starts with create_time equal to update_time;
// the drawn id relies on the caller's open write transaction to stay unused until the insert.
std::int64_t insertMark(SQLite::Database& c, std::int64_t userId, const Mark& mark) {
  const auto id = freshMarkId(c);
  const auto now = nowMs();
  SQLite::Statement insert(
      c,
      "INSERT INTO marks (id, user_id, card_id, seq, type, color_type, source_type, text, note_text, "
      "start_parent_index, start_parent_tag_name, start_text_offset, end_parent_index, end_parent_tag_name, "
      "end_text_offset, links, url, ratio, cover, is_private, create_time, update_time) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?21)");
  insert.bind(1, static_cast<int64_t>(id));
  insert.bind(2, static_cast<int64_t>(userId));
  insert.bind(3, static_cast<int64_t>(mark.cardId));
  insert.bind(4, static_cast<int64_t>(mark.seq));
  insert.bind(5, mark.type);
  insert.bind(6, mark.colorType);
  insert.bind(7, mark.sourceType);
  insert.bind(8, mark.text);
  // A missing note or ratio is bound as SQL NULL, not as an empty string or zero.
  if (mark.noteText)
    insert.bind(9, *mark.noteText);
  else
    insert.bind(9);
  insert.bind(10, static_cast<int64_t>(mark.range.startParentIndex));
  insert.bind(11, mark.range.startParentTagName);
  insert.bind(12, static_cast<int64_t>(mark.range.startTextOffset));
  insert.bind(13, static_cast<int64_t>(mark.range.endParentIndex));
  insert.bind(14, mark.range.endParentTagName);
  insert.bind(15, static_cast<int64_t>(mark.range.endTextOffset));
  insert.bind(16, mark.links);
  insert.bind(17, mark.url);
  if (mark.ratio)
    insert.bind(18, *mark.ratio);
  else
    insert.bind(18);
  insert.bind(19, mark.cover);
  insert.bind(20, mark.isPrivate ? 1 : 0);
  insert.bind(21, static_cast<int64_t>(now));
  insert.exec();
  return id;
}

std::expected<Mark, MarkError> createMark(Database& db, std::int64_t userId, const Mark& mark) {
  return db.locked([&](SQLite::Database& c) -> std::expected<Mark, MarkError> {
    // IMMEDIATE takes the write lock before the card check, so the card's state cannot change
    // between the check and the insert.
    SQLite::Transaction tx(c, SQLite::TransactionBehavior::IMMEDIATE);
    SQLite::Statement card(c, "SELECT 1 FROM cards WHERE id = ? AND user_id = ? AND deleted_time IS NULL");
    card.bind(1, static_cast<int64_t>(mark.cardId));
    card.bind(2, static_cast<int64_t>(userId));
    if (!card.executeStep()) return std::unexpected(MarkError::CardNotFound);
    const auto id = insertMark(c, userId, mark);
    // Adding a suggestion leaves the card's update time alone; the library is touched either way.
    if (mark.sourceType != kSuggestedMark) touchCard(c, mark.cardId);
    touchLibrary(c, userId);
    tx.commit();
    // Read back through the visible clause so the result carries the stored id and times; the card
    // was just checked live, so the optional is set.
    return *loadMark(c, userId, id);
  });
}

std::expected<Mark, MarkError> getMark(Database& db, std::int64_t userId, std::int64_t markId) {
  return db.reading([&](SQLite::Database& c) -> std::expected<Mark, MarkError> {
    auto mark = loadMark(c, userId, markId);
    if (!mark) return std::unexpected(MarkError::NotFound);
    return *mark;
  });
}

std::expected<void, MarkError> updateMark(Database& db, std::int64_t userId, std::int64_t markId,
                                          const MarkChanges& changes) {
  return db.locked([&](SQLite::Database& c) -> std::expected<void, MarkError> {
    SQLite::Transaction tx(c, SQLite::TransactionBehavior::IMMEDIATE);
    // A suggestion can be updated, but a mark of a binned card counts as not found.
    auto mark = loadMark(c, userId, markId);
    if (!mark) return std::unexpected(MarkError::NotFound);
    SQLite::Statement update(
        c, "UPDATE marks SET color_type = ?, source_type = ?, note_text = ?, update_time = ? WHERE id = ?");
    // Absent fields keep their stored values; a note can be replaced but not cleared, because an
    // empty noteText falls back to the old one.
    update.bind(1, changes.colorType.value_or(mark->colorType));
    update.bind(2, changes.sourceType.value_or(mark->sourceType));
    const auto note = changes.noteText ? changes.noteText : mark->noteText;
    if (note)
      update.bind(3, *note);
    else
      update.bind(3);
    update.bind(4, static_cast<int64_t>(nowMs()));
    update.bind(5, static_cast<int64_t>(markId));
    update.exec();
    // Keeping a suggestion makes it one of the card's marks.
    if (mark->sourceType == kSuggestedMark && changes.sourceType.value_or(kSuggestedMark) != kSuggestedMark) {
      touchCard(c, mark->cardId);
    }
    touchLibrary(c, userId);
    tx.commit();
    return {};
  });
}

std::int64_t recolorMarks(Database& db, std::int64_t userId, const std::vector<std::int64_t>& ids, int colorType) {
  return db.locked([&](SQLite::Database& c) {
    SQLite::Transaction tx(c, SQLite::TransactionBehavior::IMMEDIATE);
    // The subquery skips marks of binned cards; suggestions can be recoloured too.
    SQLite::Statement update(c,
                             "UPDATE marks SET color_type = ?, update_time = ? WHERE id = ? AND user_id = ? "
                             "AND card_id IN (SELECT id FROM cards WHERE deleted_time IS NULL)");
    std::int64_t changed = 0;
    for (auto id : ids) {
      update.reset();
      update.bind(1, colorType);
      update.bind(2, static_cast<int64_t>(nowMs()));
      update.bind(3, static_cast<int64_t>(id));
      update.bind(4, static_cast<int64_t>(userId));
      // exec returns the rows changed, so an id listed twice counts twice: ids {7, 7} for an
      // existing mark give 2.
      changed += update.exec();
    }
    // Recolouring touches only the library, never card times, and only when some row changed.
    if (changed > 0) touchLibrary(c, userId);
    tx.commit();
    return changed;
  });
}

std::int64_t deleteMarks(Database& db, std::int64_t userId, const std::vector<std::int64_t>& ids) {
  return db.locked([&](SQLite::Database& c) {
    SQLite::Transaction tx(c, SQLite::TransactionBehavior::IMMEDIATE);
    // This statement also matches marks of binned cards; RETURNING gives the card and kind of the
    // removed row.
    SQLite::Statement remove(c, "DELETE FROM marks WHERE id = ? AND user_id = ? RETURNING card_id, source_type");
    std::int64_t deleted = 0;
    for (auto id : ids) {
      remove.reset();
      remove.bind(1, static_cast<int64_t>(id));
      remove.bind(2, static_cast<int64_t>(userId));
      // An unknown id or another user's id returns no row and is skipped without counting.
      if (!remove.executeStep()) continue;
      const auto cardId = remove.getColumn(0).getInt64();
      const bool suggestion = remove.getColumn(1).getInt() == kSuggestedMark;
      // Steps the statement to its end before touchCard runs another statement on the connection.
      while (remove.executeStep()) {
      }
      if (!suggestion) touchCard(c, cardId);
      ++deleted;
    }
    if (deleted > 0) touchLibrary(c, userId);
    tx.commit();
    return deleted;
  });
}

std::expected<MarkPage, MarkError> listMarks(Database& db, std::int64_t userId, const MarkQuery& q) {
  return db.reading([&](SQLite::Database& c) -> std::expected<MarkPage, MarkError> {
    MarkPage page;
    // The total uses the filters without the cursor, so it stays the size of the whole result on
    // every page.
    Sql count = whereClause(userId, q);
    count.text = "SELECT COUNT(*)" + count.text;
    auto totals = prepared(c, count.text);
    count.bindTo(*totals);
    totals->executeStep();
    page.total = totals->getColumn(0).getInt64();

    Sql sql = whereClause(userId, q);
    sql.text = std::string("SELECT ") + kMarkColumns + sql.text;
    const char* direction = q.ascending ? " ASC" : " DESC";
    if (q.afterMarkId) {
      // Keyset paging by creation time: continue strictly after the cursor mark.
      auto cursor = prepared(c, "SELECT create_time FROM marks WHERE id = ? AND user_id = ?");
      cursor->bind(1, static_cast<int64_t>(*q.afterMarkId));
      cursor->bind(2, static_cast<int64_t>(userId));
      if (!cursor->executeStep()) return std::unexpected(MarkError::UnknownCursor);
      const std::string op = q.ascending ? " > " : " < ";
      // Row-value comparison: descending, with the cursor at create_time 500 and id 42, keeps
      // marks created earlier, or at 500 with a smaller id; it compares creation times whatever
      // q.order is.
      sql.add(" AND (m.create_time, m.id)" + op + "(?", cursor->getColumn(0).getInt64()).add(", ?)", *q.afterMarkId);
    }
    sql.add(std::string(" ORDER BY ") + orderColumn(q.order) + direction + ", m.id" + direction);
    sql.add(" LIMIT ?", q.pageSize);
    // Offset paging applies only without a cursor: page 3 at size 30 skips 60 rows.
    if (!q.afterMarkId) sql.add(" OFFSET ?", (q.page - 1) * q.pageSize);
    page.marks = readMarks(c, sql);
    return page;
  });
}

// Counts own marks on cards outside the bin, the same set listMarks totals when no filter is
// given.
std::int64_t countMarks(Database& db, std::int64_t userId) {
  return db.reading([&](SQLite::Database& c) {
    SQLite::Statement row(c, std::string("SELECT COUNT(*)") + kOwnMarks);
    row.bind(1, static_cast<int64_t>(userId));
    row.executeStep();
    return row.getColumn(0).getInt64();
  });
}

std::vector<Mark> marksByIds(Database& db, std::int64_t userId, const std::vector<std::int64_t>& ids) {
  return db.reading([&](SQLite::Database& c) {
    std::vector<Mark> marks;
    for (auto id : ids) {
      auto mark = loadMark(c, userId, id);
      // Output follows the order of ids; unknown ids and suggestions are skipped, and a repeated
      // id appears twice.
      if (mark && mark->sourceType != kSuggestedMark) marks.push_back(*mark);
    }
    return marks;
  });
}

std::vector<Mark> cardMarks(Database& db, std::int64_t userId, std::int64_t cardId, Suggestions suggestions) {
  return db.reading([&](SQLite::Database& c) {
    Sql sql;
    sql.add(std::string("SELECT ") + kMarkColumns + (suggestions == Suggestions::Include ? kVisibleMarks : kOwnMarks),
            userId)
        .add(" AND m.card_id = ? ORDER BY m.seq, m.id", cardId);
    return readMarks(c, sql);
  });
}

std::vector<std::int64_t> latestMarkedCardIds(Database& db, std::int64_t userId, int limit) {
  return db.reading([&](SQLite::Database& c) {
    Sql sql;
    // Each card appears once, ranked by the create_time of its newest own mark, then by its
    // largest mark id.
    sql.add(std::string("SELECT m.card_id") + kOwnMarks, userId)
        .add(" GROUP BY m.card_id ORDER BY MAX(m.create_time) DESC, MAX(m.id) DESC LIMIT ?", std::int64_t{limit});
    SQLite::Statement rows(c, sql.text);
    sql.bindTo(rows);
    std::vector<std::int64_t> ids;
    while (rows.executeStep()) ids.push_back(rows.getColumn(0).getInt64());
    return ids;
  });
}

}  // namespace vantu::store
