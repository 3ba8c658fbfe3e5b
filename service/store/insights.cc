/*
 * Keeps each card's insight as one row of the insights table, found by card and checked against
 * the user. requestInsight puts a row into NotReady with both results cleared, and finishInsight
 * writes the generated texts and resets read and rate. The read and rate setters each change one
 * column. Every statement runs inside db.locked, so each call holds the database lock for its
 * single statement.
 */
#include "store/insights.h"

#include <SQLiteCpp/Statement.h>

namespace vantu::store {

// A generation still NotReady after this long was lost (the service stopped
// meanwhile) and may be asked for again.
constexpr std::int64_t kAbandonedAfterMs = 5 * 60 * 1000;

// Returns nullopt when the card has no insight or the insight belongs to another user; the stored
// status integer is cast straight to InsightStatus.
std::optional<Insight> findInsight(Database& db, std::int64_t userId, std::int64_t cardId) {
  return db.locked([&](SQLite::Database& c) -> std::optional<Insight> {
    SQLite::Statement row(c,
                          "SELECT status, summary_result, ai_mark_result, summary, qas, more_qas, is_read, rate "
                          "FROM insights WHERE card_id = ? AND user_id = ?");
    row.bind(1, static_cast<int64_t>(cardId));
    row.bind(2, static_cast<int64_t>(userId));
    if (!row.executeStep()) return std::nullopt;
    Insight insight;
    insight.status = static_cast<InsightStatus>(row.getColumn(0).getInt());
    insight.summaryResult = row.getColumn(1).getInt();
    insight.aiMarkResult = row.getColumn(2).getInt();
    insight.summary = row.getColumn(3).getString();
    insight.qas = row.getColumn(4).getString();
    insight.moreQas = row.getColumn(5).getString();
    insight.isRead = row.getColumn(6).getInt() != 0;
    insight.rate = row.getColumn(7).getInt();
    return insight;
  });
}

bool requestInsight(Database& db, std::int64_t userId, std::int64_t cardId) {
  return db.locked([&](SQLite::Database& c) {
    // For a new card the upsert inserts a NotReady row. For an existing row it resets the status
    // and both results only when the row is the user's and is either not NotReady or was last
    // stamped before the abandon cutoff. Example: a row NotReady since 2 minutes ago is left alone
    // and the call returns false; one stamped 6 minutes ago is reset and the call returns true.
    SQLite::Statement upsert(
        c,
        "INSERT INTO insights (card_id, user_id, status, update_time) VALUES (?1, ?2, 0, ?3) "
        "ON CONFLICT (card_id) DO UPDATE SET status = 0, summary_result = 0, ai_mark_result = 0, "
        "update_time = ?3 WHERE insights.user_id = ?2 AND (insights.status <> 0 OR insights.update_time < ?4)");
    upsert.bind(1, static_cast<int64_t>(cardId));
    upsert.bind(2, static_cast<int64_t>(userId));
    upsert.bind(3, static_cast<int64_t>(nowMs()));
    upsert.bind(4, static_cast<int64_t>(nowMs() - kAbandonedAfterMs));
    return upsert.exec() > 0;
  });
}

void finishInsight(Database& db, std::int64_t userId, std::int64_t cardId, const Insight& result) {
  // No row changes when the card's insight is not this user's, and nothing reports that. The new
  // update_time also restarts the abandon clock that requestInsight compares against.
  db.locked([&](SQLite::Database& c) {
    SQLite::Statement update(
        c,
        "UPDATE insights SET status = ?, summary_result = ?, ai_mark_result = ?, summary = ?, qas = ?, "
        "more_qas = ?, is_read = 0, rate = 0, update_time = ? WHERE card_id = ? AND user_id = ?");
    update.bind(1, static_cast<int>(result.status));
    update.bind(2, result.summaryResult);
    update.bind(3, result.aiMarkResult);
    update.bind(4, result.summary);
    update.bind(5, result.qas);
    update.bind(6, result.moreQas);
    update.bind(7, static_cast<int64_t>(nowMs()));
    update.bind(8, static_cast<int64_t>(cardId));
    update.bind(9, static_cast<int64_t>(userId));
    update.exec();
  });
}

namespace {
// The placeholders are, in order, the new value, the card and the user. Returns true when a row of
// that card and user was matched.
bool setColumn(Database& db, const char* sql, std::int64_t userId, std::int64_t cardId, int value) {
  return db.locked([&](SQLite::Database& c) {
    SQLite::Statement update(c, sql);
    update.bind(1, value);
    update.bind(2, static_cast<int64_t>(cardId));
    update.bind(3, static_cast<int64_t>(userId));
    return update.exec() > 0;
  });
}
}  // namespace

bool setInsightRead(Database& db, std::int64_t userId, std::int64_t cardId) {
  return setColumn(db, "UPDATE insights SET is_read = ? WHERE card_id = ? AND user_id = ?", userId, cardId, 1);
}

bool setInsightRate(Database& db, std::int64_t userId, std::int64_t cardId, int rate) {
  return setColumn(db, "UPDATE insights SET rate = ? WHERE card_id = ? AND user_id = ?", userId, cardId, rate);
}

}  // namespace vantu::store
