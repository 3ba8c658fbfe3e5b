// Per-user Notion and Readwise connections and their sync state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
  std::string lastSyncError;       // of the last failed run
  std::int64_t lastSyncCount = 0;  // items the last successful run sent
};

struct NotionSync {
  std::string workspace;
  std::string sealedToken;  // the workspace's access token at Notion itself; empty at the stand-in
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

// One synchronisation the background job runs.
enum class SyncTarget { NotionCollections, NotionAnnotations, Readwise };

[[nodiscard]] std::optional<NotionSync> notionSync(Database& db, std::int64_t userId);
// Connects (or reconnects, starting over) the user's workspace.
void connectNotion(Database& db, std::int64_t userId, const std::string& workspace,
                   const std::string& sealedToken = "");
// False when the user has no connection. Disconnecting forgets what the syncs made there.
bool disconnectNotion(Database& db, std::int64_t userId);
// Binds a kind to a database and records its sync as pending; `reset` also stamps the reset time.
void bindNotionDatabase(Database& db, std::int64_t userId, NotionKind kind, const std::string& databaseId, bool reset,
                        std::int64_t now);
void setCollectionSelection(Database& db, std::int64_t userId, const CollectionSelection& selection);

struct ReadwiseSync {
  std::string sealedToken;
  std::optional<std::string> lastSyncResult;  // "pending", "success", "fail"
  std::optional<std::int64_t> lastSyncTime;
  std::optional<std::int64_t> resetTime;
  std::int64_t updateTime = 0;
  std::string lastSyncError;
  std::int64_t lastSyncCount = 0;
};

[[nodiscard]] std::optional<ReadwiseSync> readwiseSync(Database& db, std::int64_t userId);
// Stores the sealed token and records a pending sync.
void connectReadwise(Database& db, std::int64_t userId, const std::string& sealedToken, std::int64_t now);
// Disconnecting forgets what the syncs made there.
bool disconnectReadwise(Database& db, std::int64_t userId);
// Stamps the reset time and records a pending sync; false when not connected.
bool resetReadwise(Database& db, std::int64_t userId, std::int64_t now);

// Ends a pending sync: success with the number of items sent, or failure with its message.
void finishSync(Database& db, std::int64_t userId, SyncTarget target, std::int64_t count, std::int64_t now);
void failSync(Database& db, std::int64_t userId, SyncTarget target, const std::string& message, std::int64_t now);

struct PendingSync {
  std::int64_t userId;
  SyncTarget target;
};
// Every sync still pending, of every user: the service takes them up again at start.
[[nodiscard]] std::vector<PendingSync> pendingSyncs(Database& db);

}  // namespace vantu::store
