/*
 * Keeps each user's allow and deny lists of article sites. It lists them newest first, adds
 * entries without creating duplicates, and deletes by id only within the owning user.
 */
#include "store/article_sites.h"

#include <SQLiteCpp/Statement.h>

namespace vantu::store {
namespace {

// The column order must be id, type, url, allow, create_time, as both SELECTs below give it. allow
// reads true for any non-zero value.
std::vector<ArticleSite> readSites(SQLite::Statement& rows) {
  std::vector<ArticleSite> sites;
  while (rows.executeStep()) {
    sites.push_back({rows.getColumn(0).getInt64(), rows.getColumn(1).getInt(), rows.getColumn(2).getString(),
                     rows.getColumn(3).getInt() != 0, rows.getColumn(4).getInt64()});
  }
  return sites;
}

}  // namespace

std::vector<ArticleSite> listArticleSites(Database& db, std::int64_t userId, bool allow) {
  return db.locked([&](SQLite::Database& c) {
    // Entries with the same create_time (two adds in the same millisecond) fall back to the larger
    // id first.
    SQLite::Statement rows(
        c,
        "SELECT id, type, url, allow, create_time FROM article_sites WHERE user_id = ? AND allow = ? "
        "ORDER BY create_time DESC, id DESC");
    rows.bind(1, static_cast<int64_t>(userId));
    rows.bind(2, allow ? 1 : 0);
    return readSites(rows);
  });
}

ArticleSite addArticleSite(Database& db, std::int64_t userId, const ArticleSite& site) {
  return db.locked([&](SQLite::Database& c) {
    // A duplicate of user, allow, type and url inserts nothing. The SELECT below then finds the
    // existing row with its original id and create_time.
    SQLite::Statement insert(
        c,
        "INSERT INTO article_sites (user_id, type, url, allow, create_time) VALUES (?, ?, ?, ?, ?) "
        "ON CONFLICT (user_id, allow, type, url) DO NOTHING");
    insert.bind(1, static_cast<int64_t>(userId));
    insert.bind(2, site.type);
    insert.bind(3, site.url);
    insert.bind(4, site.allow ? 1 : 0);
    insert.bind(5, static_cast<int64_t>(nowMs()));
    insert.exec();
    SQLite::Statement row(c,
                          "SELECT id, type, url, allow, create_time FROM article_sites "
                          "WHERE user_id = ? AND allow = ? AND type = ? AND url = ?");
    row.bind(1, static_cast<int64_t>(userId));
    row.bind(2, site.allow ? 1 : 0);
    row.bind(3, site.type);
    row.bind(4, site.url);
    return readSites(row).front();
  });
}

bool deleteArticleSite(Database& db, std::int64_t userId, std::int64_t id) {
  return db.locked([&](SQLite::Database& c) {
    SQLite::Statement remove(c, "DELETE FROM article_sites WHERE id = ? AND user_id = ?");
    remove.bind(1, static_cast<int64_t>(id));
    remove.bind(2, static_cast<int64_t>(userId));
    // exec answers the changed row count, so an id owned by another user, or already gone, gives
    // false.
    return remove.exec() > 0;
  });
}

}  // namespace vantu::store
