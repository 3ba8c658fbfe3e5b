/*
 * take hands over an idle statement with the same SQL or prepares a new one, and giveBack resets
 * it and pushes it to the front of the idle list, dropping the back one past capacity. The
 * multimap keys views of each listed statement's own SQL, so a map entry must go before its
 * statement does.
 */
#include "store/statement_cache.h"

#include <SQLiteCpp/Exception.h>

namespace vantu::store {

std::unique_ptr<SQLite::Statement> StatementCache::take(SQLite::Database& db, const std::string& sql) {
  if (const auto found = bySql_.find(sql); found != bySql_.end()) {
    const auto entry = found->second;
    auto statement = std::move(*entry);
    bySql_.erase(found);
    idle_.erase(entry);
    return statement;
  }
  return std::make_unique<SQLite::Statement>(db, sql);
}

void StatementCache::giveBack(std::unique_ptr<SQLite::Statement> statement) {
  // The reset reports the error of a step that failed; that is the caller's to handle.
  statement->tryReset();
  try {
    statement->clearBindings();
  } catch (const SQLite::Exception&) {
    return;  // not reusable: finalised here
  }
  idle_.push_front(std::move(statement));
  bySql_.emplace(idle_.front()->getQuery(), idle_.begin());
  if (idle_.size() > capacity_) forget(std::prev(idle_.end()));
}

void StatementCache::forget(Entries::iterator entry) {
  auto [first, last] = bySql_.equal_range((*entry)->getQuery());
  // Idle copies of one SQL share a key, so only the entry pointing at this list node is removed.
  for (auto it = first; it != last; ++it) {
    if (it->second == entry) {
      bySql_.erase(it);
      break;
    }
  }
  idle_.erase(entry);
}

}  // namespace vantu::store
