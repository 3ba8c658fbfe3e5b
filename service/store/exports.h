// The whole library as a folder tree of links, and the log of e-mailed exports
// that the daily limit counts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "store/bookmark_tree.h"
#include "store/database.h"

namespace vantu::store {

// Every folder (archived ones too) and every card with an address, outside the
// recycle bin; inbox cards at the top level.
[[nodiscard]] FolderEntry libraryTree(Database& db, std::int64_t userId);

// Records an e-mailed export unless `limit` were already sent since `sinceMs`;
// returns the record, which forgetExportMail removes when sending fails.
[[nodiscard]] std::optional<std::int64_t> claimExportMail(Database& db, std::int64_t userId, const std::string& email,
                                                          std::int64_t sinceMs, std::int64_t limit);
void forgetExportMail(Database& db, std::int64_t recordId);
[[nodiscard]] std::int64_t exportMailsSince(Database& db, std::int64_t userId, std::int64_t sinceMs);

}  // namespace vantu::store
