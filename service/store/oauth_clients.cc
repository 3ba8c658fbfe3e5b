/*
 * Keeps registered client applications and per-user consents in two tables, each call one
 * statement inside db.locked. The secret hash travels as a blob both ways, so its bytes, zeros
 * included, are stored and read back unchanged.
 */
#include "store/oauth_clients.h"

#include <SQLiteCpp/Statement.h>

namespace vantu::store {

bool addOAuthClient(Database& db, const OAuthClient& client) {
  return db.locked([&](SQLite::Database& c) {
    SQLite::Statement insert(c,
                             "INSERT OR IGNORE INTO oauth_clients (client_id, name, redirect_uri, secret_hash, "
                             "create_time) VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, client.clientId);
    insert.bind(2, client.name);
    insert.bind(3, client.redirectUri);
    insert.bind(4, client.secretHash.data(), static_cast<int>(client.secretHash.size()));
    insert.bind(5, static_cast<int64_t>(nowMs()));
    // With OR IGNORE a conflicting row inserts nothing and exec reports 0, which becomes false; 1
    // means the client was added.
    return insert.exec() == 1;
  });
}

std::optional<OAuthClient> findOAuthClient(Database& db, const std::string& clientId) {
  return db.locked([&](SQLite::Database& c) -> std::optional<OAuthClient> {
    SQLite::Statement row(c, "SELECT name, redirect_uri, secret_hash FROM oauth_clients WHERE client_id = ?");
    row.bind(1, clientId);
    if (!row.executeStep()) return std::nullopt;
    const auto secret = row.getColumn(2);
    // The secret is rebuilt from the blob pointer and its byte count rather than read as text, so
    // bytes after a zero are kept.
    return OAuthClient{clientId, row.getColumn(0).getString(), row.getColumn(1).getString(),
                       std::string(static_cast<const char*>(secret.getBlob()), secret.getBytes())};
  });
}

void recordConsent(Database& db, std::int64_t userId, const std::string& clientId) {
  db.locked([&](SQLite::Database& c) {
    SQLite::Statement insert(c,
                             "INSERT OR IGNORE INTO oauth_consents (user_id, client_id, create_time) VALUES (?, ?, ?)");
    insert.bind(1, static_cast<int64_t>(userId));
    insert.bind(2, clientId);
    insert.bind(3, static_cast<int64_t>(nowMs()));
    insert.exec();
  });
}

bool hasConsent(Database& db, std::int64_t userId, const std::string& clientId) {
  return db.locked([&](SQLite::Database& c) {
    SQLite::Statement row(c, "SELECT 1 FROM oauth_consents WHERE user_id = ? AND client_id = ?");
    row.bind(1, static_cast<int64_t>(userId));
    row.bind(2, clientId);
    // True when any row exists for the pair.
    return row.executeStep();
  });
}

}  // namespace vantu::store
