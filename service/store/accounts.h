// Users, sessions and the per-user library version (the change-poll value).
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "store/database.h"

namespace vantu::store {

enum class AccountError { AddressTaken, NotFound };
enum class SessionError { Unknown, Expired };

struct User {
  std::int64_t id = 0;
  std::string userName;
  std::string email;
  std::string mobile;
  std::string nickName;
  std::string passwordVerifier;  // empty when no password was ever set
  std::string apiKeySealed;
  std::int64_t libraryVersion = 0;
};

struct NewUser {
  std::string email;   // lower case, or empty
  std::string mobile;  // or empty
  std::string nickName;
  std::string passwordVerifier;
};

// Creates the user and its inbox folder.
[[nodiscard]] std::expected<std::int64_t, AccountError> createUser(Database& db, const NewUser& user);
[[nodiscard]] std::optional<User> findUser(Database& db, std::int64_t id);
// By e-mail address (case-insensitive) or mobile number.
[[nodiscard]] std::optional<User> findUserByAddress(Database& db, const std::string& address);
[[nodiscard]] bool addressTaken(Database& db, const std::string& address);

void setPassword(Database& db, std::int64_t userId, const std::string& verifier);
void setNickName(Database& db, std::int64_t userId, const std::string& nickName);
[[nodiscard]] std::expected<void, AccountError> setEmail(Database& db, std::int64_t userId, const std::string& email);
[[nodiscard]] std::expected<void, AccountError> setMobile(Database& db, std::int64_t userId, const std::string& mobile);
void setApiKey(Database& db, std::int64_t userId, const std::string& keyHash, const std::string& sealed);
void clearApiKey(Database& db, std::int64_t userId);
// The owner of an API key, by the key's hash.
[[nodiscard]] std::optional<std::int64_t> userByApiKey(Database& db, const std::string& keyHash);
void deleteUser(Database& db, std::int64_t userId);

void createSession(Database& db, std::int64_t userId, const std::string& tokenHash, std::int64_t expireTime);
[[nodiscard]] std::expected<std::int64_t, SessionError> sessionUser(Database& db, const std::string& tokenHash);
void endSession(Database& db, const std::string& tokenHash);
void endAllSessions(Database& db, std::int64_t userId);

// Marks the user's library as changed: the change poll reports a new value.
void touchLibrary(SQLite::Database& db, std::int64_t userId);

}  // namespace vantu::store
