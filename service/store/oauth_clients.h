// The registry of other applications that may ask to act for a user, and the
// users' consents to them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "store/database.h"

namespace vantu::store {

struct OAuthClient {
  std::string clientId;
  std::string name;
  std::string redirectUri;  // the only address an authorisation returns to
  std::string secretHash;
};

// False when the id is taken.
[[nodiscard]] bool addOAuthClient(Database& db, const OAuthClient& client);
[[nodiscard]] std::optional<OAuthClient> findOAuthClient(Database& db, const std::string& clientId);

void recordConsent(Database& db, std::int64_t userId, const std::string& clientId);
[[nodiscard]] bool hasConsent(Database& db, std::int64_t userId, const std::string& clientId);

}  // namespace vantu::store
