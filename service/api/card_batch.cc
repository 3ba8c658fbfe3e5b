// Changes to several cards at once: star, archive, move, delete, visit, tags.
#include "api/backend.h"
#include "api/records.h"
#include "api/tag_names.h"
#include "store/cards.h"

namespace vantu::api {
namespace {

using http::Access;
using http::Call;
using http::ok;
using http::Outcome;

// Largest number of cards one batch call may name; batchIds and the tag route both check against
// it.
constexpr std::size_t kBatchLimit = 1000;

std::vector<std::int64_t> batchIds(http::Params& params) {
  auto ids = params.cardRefs("searchEngines");
  // reject records a failure instead of returning early, so the ids still come back; each route
  // must check params.failure() before touching the store.
  if (ids.size() > kBatchLimit) params.reject("at most 1000 cards at once");
  return ids;
}

// A batch change answers with how many of the listed cards changed.
Outcome changed(std::int64_t count) { return ok({{"changed", count}}); }

// A flag that must be present: when it is absent a failure is recorded and false is returned, so
// the caller reads on until it checks failure().
bool requiredFlag(http::Params& params, const char* name) {
  auto value = params.flag(name);
  if (!value) params.reject(std::string("missing parameter ") + name);
  return value.value_or(false);
}

}  // namespace

void registerCardBatch(http::Router& router, Backend& backend) {
  router.post("/search_engines/updateToStarTarget", Access::Session, [&backend](Call& call) -> Outcome {
    const bool star = requiredFlag(call.params, "starTarget");
    auto ids = batchIds(call.params);
    // Checked once all parameters are read, so nothing reaches the store while any of them failed.
    if (auto f = call.params.failure()) return std::unexpected(*f);
    return changed(store::setStar(backend.db, call.session.userId, ids, star));
  });
  router.post("/search_engines/updateToArchiving", Access::Session, [&backend](Call& call) -> Outcome {
    const bool archiving = requiredFlag(call.params, "archiving");
    auto ids = batchIds(call.params);
    if (auto f = call.params.failure()) return std::unexpected(*f);
    return changed(store::setArchiving(backend.db, call.session.userId, ids, archiving));
  });
  router.post("/search_engines/delete", Access::Session, [&backend](Call& call) -> Outcome {
    auto ids = batchIds(call.params);
    if (auto f = call.params.failure()) return std::unexpected(*f);
    return changed(store::deleteCards(backend.db, call.session.userId, ids));
  });
  router.post("/bookmarks/visitAll", Access::Session, [&backend](Call& call) -> Outcome {
    auto ids = batchIds(call.params);
    if (auto f = call.params.failure()) return std::unexpected(*f);
    return changed(store::visitCards(backend.db, call.session.userId, ids));
  });

  router.post("/search_engines/moveToGroup/{id}", Access::Session, [&backend](Call& call) -> Outcome {
    auto ids = batchIds(call.params);
    if (auto f = call.params.failure()) return std::unexpected(*f);
    // moveCards gives nothing when the folder named in the path is unusable, which is answered as
    // FolderGone; otherwise it gives the number of cards moved.
    auto moved = store::moveCards(backend.db, call.session.userId, ids, call.pathId);
    if (!moved) return http::fail(http::Code::FolderGone, "Folder doesn't exist or has been archived.");
    return changed(*moved);
  });

  router.post("/v2/search_engines/updateTagsForName", Access::Session, [&backend](Call& call) -> Outcome {
    // These ids come as a joined list under another name than batchIds reads, so the size limit is
    // repeated here and an empty list is rejected as well.
    auto ids = call.params.joinedIds("searchEngineIds");
    auto removeIds = call.params.joinedIds("deleteTagIds");
    auto addPaths = tagPathsFromLinkedNames(call.params, "addLinkedTagNames");
    if (ids.empty()) call.params.reject("missing parameter searchEngineIds");
    if (ids.size() > kBatchLimit) call.params.reject("at most 1000 cards at once");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    store::retagCards(backend.db, call.session.userId, ids, removeIds, addPaths);
    // Unlike the other batch routes, this one answers with the retagged cards, read again after
    // the change, rather than a count.
    return ok({{"searchEngines", cardsJson(store::cardsByIds(backend.db, call.session.userId, ids))}});
  });
}

}  // namespace vantu::api
