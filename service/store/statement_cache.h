// Prepared statements kept per connection for reuse. Under many clients, preparing
// the same SQL again for each request took about a quarter of the service's CPU.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace vantu::store {

class StatementCache {
 public:
  explicit StatementCache(std::size_t capacity) : capacity_(capacity) {}
  StatementCache(const StatementCache&) = delete;
  StatementCache& operator=(const StatementCache&) = delete;

  // An idle statement for `sql`, or one prepared now; the caller owns it until giveBack.
  [[nodiscard]] std::unique_ptr<SQLite::Statement> take(SQLite::Database& db, const std::string& sql);
  // Resets the statement (ending any read it holds open) and clears its bindings;
  // the least recently returned one goes once more than `capacity` are idle.
  void giveBack(std::unique_ptr<SQLite::Statement> statement);

  [[nodiscard]] std::size_t idle() const { return idle_.size(); }

 private:
  using Entries = std::list<std::unique_ptr<SQLite::Statement>>;
  void forget(Entries::iterator entry);

  std::size_t capacity_;
  Entries idle_;  // most recently returned first
  // Keyed by each statement's own copy of its SQL.
  std::unordered_multimap<std::string_view, Entries::iterator> bySql_;
};

// A statement on loan: used through -> and *, given back to its cache (or
// finalised, when it has none) when the handle goes.
class Prepared {
 public:
  Prepared(std::unique_ptr<SQLite::Statement> statement, StatementCache* cache)
      : statement_(std::move(statement)), cache_(cache) {}
  ~Prepared() {
    if (cache_ && statement_) cache_->giveBack(std::move(statement_));
  }
  Prepared(Prepared&& other) noexcept = default;
  Prepared& operator=(Prepared&&) = delete;
  Prepared(const Prepared&) = delete;
  Prepared& operator=(const Prepared&) = delete;

  SQLite::Statement& operator*() const { return *statement_; }
  SQLite::Statement* operator->() const { return statement_.get(); }

 private:
  std::unique_ptr<SQLite::Statement> statement_;
  StatementCache* cache_;
};

}  // namespace vantu::store
