// The statistics page's record, computed from the library on each request.
#include "store/statistics.h"
#include "api/backend.h"

namespace vantu::api {
namespace {

// Both site lists are cut to this many entries by libraryStatistics.
constexpr std::size_t kSiteListLength = 10;

// Sites keep the order the store gave them. A home URL h gives littleIcon h + "/favicon.ico", so
// an h ending in "/" yields a doubled slash.
nlohmann::json sitesJson(const std::vector<store::SiteCount>& sites) {
  auto list = nlohmann::json::array();
  // The site's own icon at its conventional address; the page falls back when it is missing.
  for (const auto& site : sites) {
    list.push_back({{"homeURL", site.homeUrl}, {"littleIcon", site.homeUrl + "/favicon.ico"}, {"count", site.count}});
  }
  return list;
}

}  // namespace

void registerStatistics(http::Router& router, Backend& backend) {
  // Nothing is cached: each request recounts the session user's library. The store's names are
  // mapped onto the page's, such as folders to groupCount and smartFolders to aisearchCount.
  router.get("/v2/statistical", http::Access::Session, [&backend](http::Call& call) -> http::Outcome {
    const auto s = store::libraryStatistics(backend.db, call.session.userId, kSiteListLength);
    return http::ok({{"existDays", s.existDays},
                     {"bookmarkCount", s.cards},
                     {"groupCount", s.folders},
                     {"aisearchCount", s.smartFolders},
                     {"tagCount", s.tags},
                     {"markCount", s.marks},
                     {"noteCharacterCount", s.noteCharacters},
                     {"visitBookmarkCount", s.visits},
                     {"bookmarkArticleCount", s.articles},
                     {"bookmarkWebPageCount", s.webPages},
                     {"bookmarkCutCount", s.clips},
                     {"bookmarkShorthandCount", s.memos},
                     {"bookmarkImageCount", s.images},
                     {"bookmarkAudioCount", s.audios},
                     {"bookmarkVideoCount", s.videos},
                     {"bookmarkFileCount", s.files},
                     {"collectWebsiteList", sitesJson(s.savedSites)},
                     {"visitWebsiteList", sitesJson(s.visitedSites)}});
  });
}

}  // namespace vantu::api
