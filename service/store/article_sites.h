// Sites whose pages are always (allow) or never parsed as articles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/database.h"

namespace vantu::store {

struct ArticleSite {
  std::int64_t id = 0;
  int type = 1;  // 1 a whole domain, 2 one address
  std::string url;
  bool allow = true;
  std::int64_t createTime = 0;
};

[[nodiscard]] std::vector<ArticleSite> listArticleSites(Database& db, std::int64_t userId, bool allow);
// Adding an entry that is already on the list answers the existing one.
[[nodiscard]] ArticleSite addArticleSite(Database& db, std::int64_t userId, const ArticleSite& site);
[[nodiscard]] bool deleteArticleSite(Database& db, std::int64_t userId, std::int64_t id);

}  // namespace vantu::store
