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
std::int64_t purgeCards(Database& db, std::int64_t userId, const std::vector<std::int64_t>& ids);
std::int64_t purgeAllRecycled(Database& db, std::int64_t userId);

struct ExpiredPurge {
  std::int64_t cards = 0;
  std::vector<std::string> unusedBlobs;  // hashes no file row names any more
};
// Every user's cards that went to the bin before `cutoffMs` go for good: their marks with them
// (foreign keys), and the file rows that no card of the owner still names.
[[nodiscard]] ExpiredPurge purgeRecycledBefore(Database& db, std::int64_t cutoffMs);

}  // namespace vantu::store
