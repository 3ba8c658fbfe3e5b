/*
 * Tracks the page-fetch work of cards whose finished flag is 0. unfinishedCards lists them in id
 * batches, and pendingPage turns one into a PageJob snapshot. finishPage writes the fetched result
 * back once, using the title the job captured to leave a later rename alone.
 */
#include "store/page_work.h"

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include "store/accounts.h"

namespace vantu::store {

std::optional<PageJob> pendingPage(Database& db, std::int64_t cardId) {
  return db.locked([&](SQLite::Database& c) -> std::optional<PageJob> {
    SQLite::Statement row(c,
                          "SELECT user_id, target_url, title, refresh_title FROM cards WHERE id = ? AND finished = 0");
    row.bind(1, static_cast<int64_t>(cardId));
    if (!row.executeStep()) return std::nullopt;
    return PageJob{row.getColumn(0).getInt64(), cardId, row.getColumn(1).getString(), row.getColumn(2).getString(),
                   row.getColumn(3).getInt() != 0};
  });
}

std::vector<std::int64_t> unfinishedCards(Database& db, std::int64_t afterId, int limit) {
  return db.locked([&](SQLite::Database& c) {
    // Keyset batches by id: passing the last id of one batch as afterId gives the next, ending
    // with an empty vector.
    SQLite::Statement rows(c, "SELECT id FROM cards WHERE finished = 0 AND id > ? ORDER BY id LIMIT ?");
    rows.bind(1, static_cast<int64_t>(afterId));
    rows.bind(2, limit);
    std::vector<std::int64_t> ids;
    while (rows.executeStep()) ids.push_back(rows.getColumn(0).getInt64());
    return ids;
  });
}

void finishPage(Database& db, const PageJob& job, const PageOutcome& outcome) {
  db.locked([&](SQLite::Database& c) {
    SQLite::Transaction tx(c, SQLite::TransactionBehavior::IMMEDIATE);
    SQLite::Statement update(
        c,
        "UPDATE cards SET content = ?, plain_text = ?, archive_name = ?, finished = 1, refresh_title = 0 "
        "WHERE id = ? AND user_id = ? AND finished = 0");
    update.bind(1, outcome.content);
    update.bind(2, outcome.plainText);
    update.bind(3, outcome.archiveName);
    update.bind(4, static_cast<int64_t>(job.cardId));
    update.bind(5, static_cast<int64_t>(job.userId));
    // Returning before commit lets the transaction roll back, so the library is not touched.
    if (update.exec() == 0) return;
    if (outcome.title && job.refreshTitle) {
      // The user's own title, set while the page was fetched, stays.
      SQLite::Statement title(c, "UPDATE cards SET title = ?, update_time = ? WHERE id = ? AND title = ?");
      title.bind(1, *outcome.title);
      title.bind(2, static_cast<int64_t>(nowMs()));
      title.bind(3, static_cast<int64_t>(job.cardId));
      title.bind(4, job.title);
      title.exec();
    }
    touchLibrary(c, job.userId);
    tx.commit();
  });
}

}  // namespace vantu::store
