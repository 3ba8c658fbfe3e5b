// The saved links whose page is still to be fetched, parsed and snapshotted,
// and recording what that produced. The unfinished mark lives in the cards
// table, so work cut short by a stop is found again at the next start.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/database.h"

namespace vantu::store {

struct PageJob {
  std::int64_t userId = 0;
  std::int64_t cardId = 0;
  std::string url;
  std::string title;          // the title when the card was read
  bool refreshTitle = false;  // the page's title replaces it, unless the user changes it meanwhile
};

struct PageOutcome {
  std::string content;    // the article fragment; empty when none
  std::string plainText;  // its text, for full-text search
  std::string archiveName;
  std::optional<std::string> title;
};

// The card's work, when it is still unfinished.
[[nodiscard]] std::optional<PageJob> pendingPage(Database& db, std::int64_t cardId);
// Ids of unfinished cards after `afterId`, in id order, of every user.
[[nodiscard]] std::vector<std::int64_t> unfinishedCards(Database& db, std::int64_t afterId, int limit);
// Stores the outcome and marks the card finished (once: a second call changes nothing).
void finishPage(Database& db, const PageJob& job, const PageOutcome& outcome);

}  // namespace vantu::store
