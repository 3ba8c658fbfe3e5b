/*
 * Keeps each user's recent search words. rememberKeyword upserts the word with a time that only
 * grows per user, then trims to the newest kKept words; recentKeywords reads them back newest
 * first.
 */
#include "store/search_history.h"

#include <SQLiteCpp/Statement.h>

namespace vantu::store {

namespace {
constexpr int kKept = 20;
}

void rememberKeyword(Database& db, std::int64_t userId, const std::string& keyword) {
  db.locked([&](SQLite::Database& c) {
    // A repeated keyword conflicts on (user_id, keyword) and moves to the top with the new time
    // instead of adding a row.
    SQLite::Statement upsert(c,
                             // Strictly increasing, so two searches within a millisecond keep their order.
                             "INSERT INTO search_keywords (user_id, keyword, used_time) VALUES (?1, ?2, "
                             "MAX(?3, IFNULL((SELECT MAX(used_time) + 1 FROM search_keywords WHERE user_id = ?1), 0))) "
                             "ON CONFLICT (user_id, keyword) DO UPDATE SET used_time = excluded.used_time");
    upsert.bind(1, static_cast<int64_t>(userId));
    upsert.bind(2, keyword);
    upsert.bind(3, static_cast<int64_t>(nowMs()));
    upsert.exec();
    // Deletes every word outside the newest 20; with 20 or fewer stored, nothing goes.
    SQLite::Statement trim(c,
                           "DELETE FROM search_keywords WHERE user_id = ?1 AND keyword NOT IN "
                           "(SELECT keyword FROM search_keywords WHERE user_id = ?1 ORDER BY used_time DESC LIMIT ?2)");
    trim.bind(1, static_cast<int64_t>(userId));
    trim.bind(2, kKept);
    trim.exec();
  });
}

std::vector<std::string> recentKeywords(Database& db, std::int64_t userId, int limit) {
  return db.locked([&](SQLite::Database& c) {
    SQLite::Statement rows(c, "SELECT keyword FROM search_keywords WHERE user_id = ? ORDER BY used_time DESC LIMIT ?");
    rows.bind(1, static_cast<int64_t>(userId));
    // A limit above kKept still yields at most kKept words, since rememberKeyword trims the rest.
    rows.bind(2, limit);
    std::vector<std::string> keywords;
    while (rows.executeStep()) keywords.push_back(rows.getColumn(0).getString());
    return keywords;
  });
}

}  // namespace vantu::store
