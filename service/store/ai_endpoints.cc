/*
 * Keeps at most one AI endpoint per user in ai_endpoints: an address, a model and an optional
 * sealed key stored as a blob, where NULL means no key. setAiEndpoint writes or replaces the row,
 * aiEndpoint reads it back, and removeAiEndpoint drops it.
 */
#include "store/ai_endpoints.h"

namespace vantu::store {

std::optional<AiEndpoint> aiEndpoint(Database& db, std::int64_t userId) {
  return db.locked([&](SQLite::Database& c) -> std::optional<AiEndpoint> {
    SQLite::Statement row(c, "SELECT address, model, sealed_key FROM ai_endpoints WHERE user_id = ?");
    row.bind(1, static_cast<int64_t>(userId));
    if (!row.executeStep()) return std::nullopt;
    // A NULL key reads back as an empty string, matching the empty sealedKey that setAiEndpoint
    // stores as NULL.
    const auto key = row.getColumn(2);
    return AiEndpoint{
        row.getColumn(0).getString(), row.getColumn(1).getString(),
        key.isNull() ? std::string()
                     : std::string(static_cast<const char*>(key.getBlob()), static_cast<std::size_t>(key.getBytes()))};
  });
}

void setAiEndpoint(Database& db, std::int64_t userId, const AiEndpoint& endpoint, std::int64_t now) {
  db.locked([&](SQLite::Database& c) {
    // A second call for the same user overwrites every column, including a key that is now NULL.
    SQLite::Statement upsert(c,
                             "INSERT INTO ai_endpoints (user_id, address, model, sealed_key, update_time) "
                             "VALUES (?, ?, ?, ?, ?) ON CONFLICT (user_id) DO UPDATE SET address = excluded.address, "
                             "model = excluded.model, sealed_key = excluded.sealed_key, "
                             "update_time = excluded.update_time");
    upsert.bind(1, static_cast<int64_t>(userId));
    upsert.bind(2, endpoint.address);
    upsert.bind(3, endpoint.model);
    if (endpoint.sealedKey.empty()) {
      // bind with an index alone binds NULL.
      upsert.bind(4);
    } else {
      upsert.bind(4, endpoint.sealedKey.data(), static_cast<int>(endpoint.sealedKey.size()));
    }
    upsert.bind(5, static_cast<int64_t>(now));
    upsert.exec();
  });
}

void removeAiEndpoint(Database& db, std::int64_t userId) {
  db.locked([&](SQLite::Database& c) {
    SQLite::Statement remove(c, "DELETE FROM ai_endpoints WHERE user_id = ?");
    remove.bind(1, static_cast<int64_t>(userId));
    remove.exec();
  });
}

}  // namespace vantu::store
