// Share links of cards and marks, and what other users collected from them.
// The owner manages a link; anyone holding its name may read it while access is on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/database.h"

namespace vantu::store {

enum class ShareKind { Image = 1, Link = 2 };

// Exactly one of cardId and markId is set.
struct ShareTarget {
  std::optional<std::int64_t> cardId;
  std::optional<std::int64_t> markId;
};

struct Share {
  std::int64_t id = 0;
  std::int64_t userId = 0;
  ShareTarget target;
  ShareKind kind = ShareKind::Link;
  std::string name;
  bool allowAccess = false;
  bool showHighlight = false;
  bool showNote = false;
  std::int64_t createTime = 0;
};

struct ShareChanges {
  bool allowAccess = true;
  std::optional<bool> showHighlight, showNote;
};

// Whether the user owns the item (a card outside the recycle bin, or a visible mark).
[[nodiscard]] bool ownsShareTarget(Database& db, std::int64_t userId, const ShareTarget& target);
// The user's links of one item, either kind.
[[nodiscard]] std::vector<Share> sharesOf(Database& db, std::int64_t userId, const ShareTarget& target);
// Creates the link of that kind on first use (highlights and notes hidden), then applies the changes.
// The caller checks ownership first.
Share operateShare(Database& db, std::int64_t userId, const ShareTarget& target, ShareKind kind,
                   const ShareChanges& changes);
[[nodiscard]] std::optional<Share> shareByName(Database& db, const std::string& name);

// A share as its owner's list shows it: with the title of what it shares.
struct ListedShare {
  Share share;
  std::string title;        // the card's title, or the shared mark's text
  std::int64_t cardId = 0;  // the shared card, or the card of the shared mark
};
// The user's shares, newest first, leaving out those whose item is gone.
[[nodiscard]] std::vector<ListedShare> listShares(Database& db, std::int64_t userId);
// Deletes the user's share of that name for good; false when the user has none.
bool deleteShare(Database& db, std::int64_t userId, const std::string& name);

struct Collected {
  std::int64_t cardId = 0;
  std::optional<std::int64_t> markId;
};
// What the user collected from a share before, while that card is still outside the recycle bin.
[[nodiscard]] std::optional<Collected> collectedFrom(Database& db, std::int64_t shareId, std::int64_t userId);
void recordCollected(Database& db, std::int64_t shareId, std::int64_t userId, const Collected& collected);

}  // namespace vantu::store
