// The user's recent search words, for the suggestions of the search box.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/database.h"

namespace vantu::store {

void rememberKeyword(Database& db, std::int64_t userId, const std::string& keyword);
// Newest first.
[[nodiscard]] std::vector<std::string> recentKeywords(Database& db, std::int64_t userId, int limit);

}  // namespace vantu::store
