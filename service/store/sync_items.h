// What a sync sends (the user's cards of a selection, the user's marks) and the stand-ins'
// record of what they received.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/database.h"
#include "store/integrations.h"

namespace vantu::store {

struct SyncItem {
  std::string kind;  // "card" or "mark"
  std::int64_t id = 0;
  std::string title;  // the card's title (a mark's card)
  std::string url;
  std::string body;  // a card's description, a mark's text
  std::string note;
  std::int64_t updateTime = 0;
};

// The user's cards outside the recycle bin that the selection names.
[[nodiscard]] std::vector<SyncItem> cardsToSync(Database& db, std::int64_t userId,
                                                const CollectionSelection& selection);
// The user's own marks (not the insight's suggestions) on cards outside the recycle bin.
[[nodiscard]] std::vector<SyncItem> marksToSync(Database& db, std::int64_t userId);

// Records the items at a stand-in destination; `replace` first drops what it held of the user.
void storeStandInItems(Database& db, std::int64_t userId, const std::string& destination,
                       const std::vector<SyncItem>& items, bool replace);

// What a user's syncs made at Notion or Readwise themselves (see migration 021).
struct RemoteItem {
  std::string remoteId;
  std::string kind;  // "card" or "mark"; empty for a Readwise highlight
  std::int64_t itemId = 0;
  std::int64_t updateTime = 0;  // the version the remote copy shows
};

[[nodiscard]] std::vector<RemoteItem> remoteItems(Database& db, std::int64_t userId, const std::string& destination);
void recordRemoteItem(Database& db, std::int64_t userId, const std::string& destination, const RemoteItem& item);
void forgetRemoteItem(Database& db, std::int64_t userId, const std::string& destination, const std::string& remoteId);

}  // namespace vantu::store
