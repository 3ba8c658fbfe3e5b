/*
 * Builds a library's statistics under the database lock. Scalar queries give its age and the
 * folder, tag and mark counts. One pass over the user's cards outside the recycle bin then counts
 * them by type and tallies cards and visits per site, and top turns those tallies into the two
 * ranked site lists.
 */
#include "store/statistics.h"

#include <algorithm>
#include <cctype>
#include <map>

#include <SQLiteCpp/Statement.h>

namespace vantu::store {
namespace {

constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;

std::int64_t scalar(SQLite::Database& c, const char* sql, std::int64_t userId) {
  SQLite::Statement row(c, sql);
  row.bind(1, static_cast<int64_t>(userId));
  row.executeStep();
  // SUM over no rows is NULL, so a missing total reads as 0.
  return row.getColumn(0).isNull() ? 0 : row.getColumn(0).getInt64();
}

// "https://Example.org:8080/a" → "https://example.org:8080"; empty for anything but web addresses.
std::string homeUrl(const std::string& url) {
  const auto schemeEnd = url.find("://");
  if (schemeEnd == std::string::npos) return "";
  std::string scheme = url.substr(0, schemeEnd);
  std::ranges::transform(scheme, scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  if (scheme != "http" && scheme != "https") return "";
  // With no path, query or fragment, find_first_of gives npos and the length wraps to a huge
  // value, so substr takes the rest of the string.
  std::string host = url.substr(schemeEnd + 3, url.find_first_of("/?#", schemeEnd + 3) - schemeEnd - 3);
  if (auto at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
  std::ranges::transform(host, host.begin(), [](unsigned char c) { return std::tolower(c); });
  return host.empty() ? "" : scheme + "://" + host;
}

std::vector<SiteCount> top(const std::map<std::string, std::int64_t>& counts, std::size_t limit) {
  std::vector<SiteCount> sites;
  for (const auto& [home, count] : counts) sites.push_back({home, count});
  // Stable sorting keeps the map's alphabetical order among equal counts.
  std::ranges::stable_sort(sites, [](const SiteCount& a, const SiteCount& b) { return a.count > b.count; });
  if (sites.size() > limit) sites.resize(limit);
  return sites;
}

}  // namespace

Statistics libraryStatistics(Database& db, std::int64_t userId, std::size_t siteLimit) {
  return db.locked([&](SQLite::Database& c) {
    Statistics s;
    const std::int64_t created = scalar(c, "SELECT create_time FROM users WHERE id = ?", userId);
    // Counts the current day: a library created 36 hours ago exists for 2 days, and one whose
    // creation time lies ahead still shows 1.
    s.existDays = std::max<std::int64_t>(1, (nowMs() - created) / kDayMs + 1);
    s.folders = scalar(c, "SELECT COUNT(*) FROM folders WHERE user_id = ? AND is_inbox = 0", userId);
    s.smartFolders = scalar(c, "SELECT COUNT(*) FROM smart_folders WHERE user_id = ?", userId);
    s.tags = scalar(c, "SELECT COUNT(*) FROM tags WHERE user_id = ?", userId);
    const char* liveMarks =
        "FROM marks m JOIN cards c ON c.id = m.card_id WHERE m.user_id = ? AND c.deleted_time IS NULL "
        "AND m.source_type <> 1";
    s.marks = scalar(c, (std::string("SELECT COUNT(*) ") + liveMarks).c_str(), userId);
    s.noteCharacters = scalar(c, (std::string("SELECT SUM(LENGTH(m.note_text)) ") + liveMarks).c_str(), userId);

    std::map<std::string, std::int64_t> saved, visited;
    SQLite::Statement cards(c,
                            "SELECT type, content <> '' OR article_name <> '', target_url, visit_count FROM cards "
                            "WHERE user_id = ? AND deleted_time IS NULL");
    cards.bind(1, static_cast<int64_t>(userId));
    while (cards.executeStep()) {
      ++s.cards;
      const std::int64_t visits = cards.getColumn(3).getInt64();
      s.visits += visits;
      switch (cards.getColumn(0).getInt()) {
        case 0:
          // Column 1 is the article test: a type 0 card with content or an article name counts as
          // an article, otherwise as a web page.
          ++(cards.getColumn(1).getInt() != 0 ? s.articles : s.webPages);
          break;
        case 1:
          ++s.clips;
          break;
        case 2:
          ++s.memos;
          break;
        case 3:
          ++s.images;
          break;
        case 4:
          ++s.audios;
          break;
        case 5:
          ++s.videos;
          break;
        default:
          ++s.files;
          break;
      }
      const std::string home = homeUrl(cards.getColumn(2).getString());
      if (home.empty()) continue;
      ++saved[home];
      // Sites whose cards have no visits stay out of the visited list.
      if (visits > 0) visited[home] += visits;
    }
    s.savedSites = top(saved, siteLimit);
    s.visitedSites = top(visited, siteLimit);
    return s;
  });
}

}  // namespace vantu::store
