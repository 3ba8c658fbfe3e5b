// Usage figures of one library for the statistics page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/database.h"

namespace vantu::store {

struct SiteCount {
  std::string homeUrl;  // scheme and host
  std::int64_t count = 0;
};

struct Statistics {
  std::int64_t existDays = 0;
  std::int64_t cards = 0, folders = 0, smartFolders = 0, tags = 0, marks = 0, noteCharacters = 0, visits = 0;
  std::int64_t articles = 0, webPages = 0, clips = 0, memos = 0, images = 0, audios = 0, videos = 0, files = 0;
  std::vector<SiteCount> savedSites;    // most cards first
  std::vector<SiteCount> visitedSites;  // most visits first
};

// Cards outside the recycle bin, archived ones included; the site lists hold
// at most `siteLimit` entries.
[[nodiscard]] Statistics libraryStatistics(Database& db, std::int64_t userId, std::size_t siteLimit);

}  // namespace vantu::store
