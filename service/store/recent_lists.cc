/*
 * Records which smart folders, folders and tags a user opens, and reads them back newest first for
 * the search box. rememberList upserts one visit row per user, kind and list, with a time that
 * only grows per user, then trims the user's rows to the newest kKept. recentLists joins each
 * visit to its list's own table for the name and cover, and drops visits whose list no longer
 * resolves there.
 */
#include "store/recent_lists.h"

#include <SQLiteCpp/Statement.h>

namespace vantu::store {

namespace {
// How many visits rememberList leaves per user, so recentLists returns at most this many whatever
// limit asks for.
constexpr int kKept = 20;
}

void rememberList(Database& db, std::int64_t userId, ListKind kind, std::int64_t listId) {
  db.locked([&](SQLite::Database& c) {
    // For example, with the user's newest stored time 5000 and a clock reading 4990 (or a second
    // visit at 5000), the visit gets 5001; a revisit of a stored list takes the new time instead
    // of adding a row.
    SQLite::Statement upsert(c,
                             // Strictly increasing, so two visits within a millisecond keep their order.
                             "INSERT INTO list_visits (user_id, kind, list_id, visit_time) VALUES (?1, ?2, ?3, "
                             "MAX(?4, IFNULL((SELECT MAX(visit_time) + 1 FROM list_visits WHERE user_id = ?1), 0))) "
                             "ON CONFLICT (user_id, kind, list_id) DO UPDATE SET visit_time = excluded.visit_time");
    upsert.bind(1, static_cast<int64_t>(userId));
    upsert.bind(2, static_cast<int>(kind));
    upsert.bind(3, static_cast<int64_t>(listId));
    upsert.bind(4, static_cast<int64_t>(nowMs()));
    upsert.exec();
    // The cutoff is the oldest time among the newest 20; only rows older than it go. With 20 rows
    // or fewer nothing is older, so nothing is deleted; since a user's times never repeat, exactly
    // 20 remain otherwise.
    SQLite::Statement trim(
        c,
        "DELETE FROM list_visits WHERE user_id = ?1 AND visit_time < (SELECT MIN(visit_time) FROM "
        "(SELECT visit_time FROM list_visits WHERE user_id = ?1 ORDER BY visit_time DESC LIMIT ?2))");
    trim.bind(1, static_cast<int64_t>(userId));
    trim.bind(2, kKept);
    trim.exec();
  });
}

std::vector<RecentList> recentLists(Database& db, std::int64_t userId, int limit) {
  return db.locked([&](SQLite::Database& c) {
    // Each list is read from its own table under the same user, so a visit can never name
    // another user's list.
    SQLite::Statement rows(
        c,
        "SELECT v.kind, v.list_id, COALESCE(s.name, f.name, t.path), COALESCE(s.cover_type, f.cover_type), "
        "COALESCE(s.cover_content, f.cover_content, '') FROM list_visits v "
        "LEFT JOIN smart_folders s ON v.kind = 3 AND s.id = v.list_id AND s.user_id = v.user_id "
        "LEFT JOIN folders f ON v.kind = 4 AND f.id = v.list_id AND f.user_id = v.user_id AND f.archiving = 0 "
        "LEFT JOIN tags t ON v.kind = 5 AND t.id = v.list_id AND t.user_id = v.user_id "
        "WHERE v.user_id = ? AND COALESCE(s.id, f.id, t.id) IS NOT NULL ORDER BY v.visit_time DESC LIMIT ?");
    rows.bind(1, static_cast<int64_t>(userId));
    rows.bind(2, limit);
    std::vector<RecentList> lists;
    while (rows.executeStep()) {
      // Tags have no cover_type, so column 3 comes back NULL for them and coverType stays empty,
      // while column 4 falls back to ''.
      RecentList list{static_cast<ListKind>(rows.getColumn(0).getInt()), rows.getColumn(1).getInt64(),
                      rows.getColumn(2).getString(), std::nullopt, rows.getColumn(4).getString()};
      if (!rows.getColumn(3).isNull()) list.coverType = rows.getColumn(3).getInt();
      lists.push_back(std::move(list));
    }
    return lists;
  });
}

}  // namespace vantu::store
