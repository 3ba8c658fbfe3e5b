// Per-user Notion and Readwise connections and their sync state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "store/database.h"

namespace vantu::store {

// A sync may be reset once in 30 days.
inline constexpr std::int64_t kResetIntervalMs = 30LL * 24 * 3600 * 1000;
[[nodiscard]] inline bool resetAllowed(const std::optional<std::int64_t>& resetTime, std::int64_t now) {
  return !resetTime || *resetTime + kResetIntervalMs <= now;
}

struct SyncKind {
  bool enable = false;
  std::string databaseId;
  std::optional<std::string> lastSyncResult;  // "pending", "success", "failed"
  std::optional<std::int64_t> lastSyncTime;
  std::optional<std::int64_t> resetTime;
};

struct NotionSync {
  std::string workspace;
  SyncKind collections;
  SyncKind annotations;
  std::string groupIds;
  bool starTarget = false;
  bool syncAll = false;
  std::int64_t updateTime = 0;
};

// What syncs of the cards: everything, or the starred cards and/or the folders in `groupIds`.
struct CollectionSelection {
  bool syncAll = false;
  bool starTarget = false;
  std::string groupIds;
};

enum class NotionKind { Collections, Annotations };

[[nodiscard]] std::optional<NotionSync> notionSync(Database& db, std::int64_t userId);
// Connects (or reconnects, starting over) the user's workspace.
void connectNotion(Database& db, std::int64_t userId, const std::string& workspace);
// False when the user has no connection.
bool disconnectNotion(Database& db, std::int64_t userId);
// Binds a kind to a database and records its sync; `reset` also stamps the reset time.
void bindNotionDatabase(Database& db, std::int64_t userId, NotionKind kind, const std::string& databaseId, bool reset,
                        std::int64_t now);
void setCollectionSelection(Database& db, std::int64_t userId, const CollectionSelection& selection);

struct ReadwiseSync {
  std::string sealedToken;
  std::optional<std::string> lastSyncResult;  // "pending", "success", "fail"
  std::optional<std::int64_t> lastSyncTime;
  std::optional<std::int64_t> resetTime;
  std::int64_t updateTime = 0;
};

[[nodiscard]] std::optional<ReadwiseSync> readwiseSync(Database& db, std::int64_t userId);
// Stores the sealed token and records a sync at `now`.
void connectReadwise(Database& db, std::int64_t userId, const std::string& sealedToken, std::int64_t now);
bool disconnectReadwise(Database& db, std::int64_t userId);
// Stamps the reset time and the new sync; false when not connected.
bool resetReadwise(Database& db, std::int64_t userId, std::int64_t now);

}  // namespace vantu::store
