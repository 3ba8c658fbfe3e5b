/*
 * Stores and reads accounts in SQLite: users with their addresses, password verifier and API key,
 * login sessions keyed by token hash, and the per-user library version. Each public function runs
 * its statements inside db.locked or db.reading. User lookups share one column list and row
 * reader, so every query yields the same User shape. Changes spanning rows (a new user with its
 * inbox, a deleted user with its cards) run in one immediate transaction so they commit together.
 */
#include "store/accounts.h"

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

namespace vantu::store {
namespace {

// The column order matches readUser's indexes and the User fields. IFNULL turns NULL addresses,
// verifier and sealed key into empty strings, so a user without an email reads back with email "".
constexpr const char* kUserColumns =
    "id, user_name, IFNULL(email, ''), IFNULL(mobile, ''), nick_name, "
    "IFNULL(password_verifier, ''), IFNULL(api_key_sealed, ''), library_version";

User readUser(SQLite::Statement& row) {
  return User{row.getColumn(0).getInt64(),  row.getColumn(1).getString(), row.getColumn(2).getString(),
              row.getColumn(3).getString(), row.getColumn(4).getString(), row.getColumn(5).getString(),
              row.getColumn(6).getString(), row.getColumn(7).getInt64()};
}

// `where` is appended to the shared SELECT and must hold a single parameter, which is bound here
// as text. findUser passes its id as decimal text, e.g. "42". Only the first matching row is read.
std::optional<User> queryUser(SQLite::Database& db, const std::string& where, const std::string& value) {
  SQLite::Statement row(db, std::string("SELECT ") + kUserColumns + " FROM users WHERE " + where);
  row.bind(1, value);
  if (!row.executeStep()) return std::nullopt;
  return readUser(row);
}

// Shared body of setEmail and setMobile. `column` is spliced into the SQL text, so it must be one
// of those fixed column names. An address found on any user answers AddressTaken, and nothing is
// written.
std::expected<void, AccountError> setAddress(Database& db, std::int64_t userId, const char* column,
                                             const std::string& value) {
  return db.locked([&](SQLite::Database& c) -> std::expected<void, AccountError> {
    if (addressTaken(db, value)) return std::unexpected(AccountError::AddressTaken);
    SQLite::Statement update(c, std::string("UPDATE users SET ") + column + " = ? WHERE id = ?");
    update.bind(1, value);
    update.bind(2, static_cast<int64_t>(userId));
    update.exec();
    return {};
  });
}

}  // namespace

std::expected<std::int64_t, AccountError> createUser(Database& db, const NewUser& user) {
  return db.locked([&](SQLite::Database& c) -> std::expected<std::int64_t, AccountError> {
    // Only non-empty addresses are checked. The check runs before the transaction opens.
    if ((!user.email.empty() && addressTaken(db, user.email)) ||
        (!user.mobile.empty() && addressTaken(db, user.mobile))) {
      return std::unexpected(AccountError::AddressTaken);
    }
    // If either insert throws before commit, neither row stays, since SQLiteCpp's Transaction
    // rolls back when it is destroyed uncommitted.
    SQLite::Transaction tx(c, SQLite::TransactionBehavior::IMMEDIATE);
    SQLite::Statement insert(c,
                             "INSERT INTO users (user_name, email, mobile, nick_name, password_verifier, create_time) "
                             "VALUES (?, NULLIF(?, ''), NULLIF(?, ''), ?, NULLIF(?, ''), ?)");
    // The user name is the email, or the mobile number when there is no email. NULLIF stores an
    // empty email, mobile or verifier as NULL.
    insert.bind(1, user.email.empty() ? user.mobile : user.email);
    insert.bind(2, user.email);
    insert.bind(3, user.mobile);
    insert.bind(4, user.nickName);
    insert.bind(5, user.passwordVerifier);
    insert.bind(6, static_cast<int64_t>(nowMs()));
    insert.exec();
    // Read straight after the users insert, before the inbox insert changes the last row id.
    const std::int64_t id = c.getLastInsertRowid();
    SQLite::Statement inbox(c, "INSERT INTO folders (user_id, name, is_inbox, create_time) VALUES (?, 'Inbox', 1, ?)");
    inbox.bind(1, static_cast<int64_t>(id));
    inbox.bind(2, static_cast<int64_t>(nowMs()));
    inbox.exec();
    tx.commit();
    return id;
  });
}

std::optional<User> findUser(Database& db, std::int64_t id) {
  return db.locked([&](SQLite::Database& c) { return queryUser(c, "id = ?", std::to_string(id)); });
}

std::optional<User> findUserByAddress(Database& db, const std::string& address) {
  return db.locked([&](SQLite::Database& c) { return queryUser(c, "email = lower(?1) OR mobile = ?1", address); });
}

bool addressTaken(Database& db, const std::string& address) { return findUserByAddress(db, address).has_value(); }

void setPassword(Database& db, std::int64_t userId, const std::string& verifier) {
  db.locked([&](SQLite::Database& c) {
    SQLite::Statement update(c, "UPDATE users SET password_verifier = ? WHERE id = ?");
    update.bind(1, verifier);
    update.bind(2, static_cast<int64_t>(userId));
    update.exec();
  });
}

void setNickName(Database& db, std::int64_t userId, const std::string& nickName) {
  db.locked([&](SQLite::Database& c) {
    SQLite::Statement update(c, "UPDATE users SET nick_name = ? WHERE id = ?");
    update.bind(1, nickName);
    update.bind(2, static_cast<int64_t>(userId));
    update.exec();
  });
}

std::expected<void, AccountError> setEmail(Database& db, std::int64_t userId, const std::string& email) {
  return setAddress(db, userId, "email", email);
}

std::expected<void, AccountError> setMobile(Database& db, std::int64_t userId, const std::string& mobile) {
  return setAddress(db, userId, "mobile", mobile);
}

void setApiKey(Database& db, std::int64_t userId, const std::string& keyHash, const std::string& sealed) {
  db.locked([&](SQLite::Database& c) {
    SQLite::Statement update(c, "UPDATE users SET api_key_hash = ?, api_key_sealed = ? WHERE id = ?");
    // Both values bind as blobs (pointer and size). userByApiKey binds the hash the same way,
    // because a text value never equals a blob.
    update.bind(1, keyHash.data(), static_cast<int>(keyHash.size()));
    update.bind(2, sealed.data(), static_cast<int>(sealed.size()));
    update.bind(3, static_cast<int64_t>(userId));
    update.exec();
  });
}

std::optional<std::int64_t> userByApiKey(Database& db, const std::string& keyHash) {
  return db.locked([&](SQLite::Database& c) -> std::optional<std::int64_t> {
    SQLite::Statement row(c, "SELECT id FROM users WHERE api_key_hash = ?");
    row.bind(1, keyHash.data(), static_cast<int>(keyHash.size()));
    // Once clearApiKey has set the hash to NULL, no user is found.
    if (!row.executeStep()) return std::nullopt;
    return row.getColumn(0).getInt64();
  });
}

void clearApiKey(Database& db, std::int64_t userId) {
  db.locked([&](SQLite::Database& c) {
    SQLite::Statement update(c, "UPDATE users SET api_key_hash = NULL, api_key_sealed = NULL WHERE id = ?");
    update.bind(1, static_cast<int64_t>(userId));
    update.exec();
  });
}

void deleteUser(Database& db, std::int64_t userId) {
  db.locked([&](SQLite::Database& c) {
    // The immediate transaction removes the cards and the user row together or not at all.
    SQLite::Transaction tx(c, SQLite::TransactionBehavior::IMMEDIATE);
    // Cards reference folders without cascade, so they go first.
    for (const char* sql : {"DELETE FROM cards WHERE user_id = ?", "DELETE FROM users WHERE id = ?"}) {
      SQLite::Statement remove(c, sql);
      remove.bind(1, static_cast<int64_t>(userId));
      remove.exec();
    }
    tx.commit();
  });
}

void createSession(Database& db, std::int64_t userId, const std::string& tokenHash, std::int64_t expireTime) {
  db.locked([&](SQLite::Database& c) {
    // Expired sessions of the user are swept as new ones open, so the table stays small.
    SQLite::Statement sweep(c, "DELETE FROM sessions WHERE user_id = ? AND expire_time <= ?");
    sweep.bind(1, static_cast<int64_t>(userId));
    // Only this user's expired sessions are swept; other users' rows wait for their own next
    // login.
    sweep.bind(2, static_cast<int64_t>(nowMs()));
    sweep.exec();
    SQLite::Statement insert(
        c, "INSERT INTO sessions (token_hash, user_id, create_time, expire_time) VALUES (?, ?, ?, ?)");
    insert.bind(1, tokenHash.data(), static_cast<int>(tokenHash.size()));
    insert.bind(2, static_cast<int64_t>(userId));
    insert.bind(3, static_cast<int64_t>(nowMs()));
    insert.bind(4, static_cast<int64_t>(expireTime));
    insert.exec();
  });
}

std::expected<std::int64_t, SessionError> sessionUser(Database& db, const std::string& tokenHash) {
  return db.reading([&](SQLite::Database& c) -> std::expected<std::int64_t, SessionError> {
    auto row = prepared(c, "SELECT user_id, expire_time FROM sessions WHERE token_hash = ?");
    row->bind(1, tokenHash.data(), static_cast<int>(tokenHash.size()));
    // A missing hash answers Unknown. An expire_time at or before now answers Expired, e.g.
    // expire_time 5000 at now 5000. The expired row stays until that user's next createSession
    // sweeps it.
    if (!row->executeStep()) return std::unexpected(SessionError::Unknown);
    if (row->getColumn(1).getInt64() <= nowMs()) return std::unexpected(SessionError::Expired);
    return row->getColumn(0).getInt64();
  });
}

void endSession(Database& db, const std::string& tokenHash) {
  db.locked([&](SQLite::Database& c) {
    SQLite::Statement remove(c, "DELETE FROM sessions WHERE token_hash = ?");
    remove.bind(1, tokenHash.data(), static_cast<int>(tokenHash.size()));
    remove.exec();
  });
}

void endAllSessions(Database& db, std::int64_t userId) {
  db.locked([&](SQLite::Database& c) {
    // Removes every session of the user, expired or not.
    SQLite::Statement remove(c, "DELETE FROM sessions WHERE user_id = ?");
    remove.bind(1, static_cast<int64_t>(userId));
    remove.exec();
  });
}

// Takes the connection itself, as a locked or reading callback receives it, so the update runs
// with the caller's statements. With version 5000 and clock 4990 the new value is 5001; with clock
// 6000 it is 6000.
void touchLibrary(SQLite::Database& db, std::int64_t userId) {
  // Milliseconds, but strictly increasing, so two changes within 1 ms still differ.
  auto update = prepared(db, "UPDATE users SET library_version = MAX(library_version + 1, ?) WHERE id = ?");
  update->bind(1, static_cast<int64_t>(nowMs()));
  update->bind(2, static_cast<int64_t>(userId));
  update->exec();
}

}  // namespace vantu::store
