// The recycle bin: deleted cards wait here until recovered or cleaned for good.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/cards.h"
#include "store/database.h"

namespace vantu::store {

struct RecyclePage {
  std::vector<Card> cards;
  std::int64_t total = 0;
};

[[nodiscard]] RecyclePage recycledCards(Database& db, std::int64_t userId, std::int64_t page, std::int64_t pageSize);
// Cards of a deleted folder went to the inbox when it was deleted, and recover there.
std::int64_t recoverCards(Database& db, std::int64_t userId, const std::vector<std::int64_t>& ids);

// Cards removed for good, with their marks (foreign keys) and the file rows no card of the owner
// still names; the caller deletes the blobs no file row points at any more.
struct Purged {
  std::int64_t cards = 0;
  std::vector<std::string> unusedBlobs;
};
Purged purgeCards(Database& db, std::int64_t userId, const std::vector<std::int64_t>& ids);
Purged purgeAllRecycled(Database& db, std::int64_t userId);
// Every user's cards that went to the bin before `cutoffMs`.
[[nodiscard]] Purged purgeRecycledBefore(Database& db, std::int64_t cutoffMs);

}  // namespace vantu::store
