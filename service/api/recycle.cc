// The recycle bin: list, recover, clean for good.
#include "store/recycle.h"
#include "api/backend.h"
#include "api/file_services.h"
#include "api/list_params.h"
#include "api/records.h"
#include "work/recycle_purge.h"

namespace vantu::api {
namespace {

using http::Access;
using http::Call;
using http::ok;
using http::Outcome;

// Bulk endpoints reply with how many cards the store changed, which can be 0.
Outcome changed(std::int64_t count) { return ok({{"changed", count}}); }

// Cards deleted for good take the files only they used with them.
Outcome purged(const store::Purged& purged, FileServices& files) {
  // The purge is committed in the database first. Only after that are the blobs it reports as no
  // longer used removed from file storage.
  work::removeBlobs(files.blobs, purged.unusedBlobs);
  return changed(purged.cards);
}

}  // namespace

void registerRecycle(http::Router& router, Backend& backend, FileServices& files) {
  router.get("/search_engine/recycle/list", Access::Session, [&backend](Call& call) -> Outcome {
    // An absent page means 1. A value outside 1 to 1,000,000 is recorded as a parameter failure,
    // which the next line checks.
    const auto page = call.params.integer("page", 1, 1'000'000).value_or(1);
    // Parameter errors are collected while reading, so this check must come after every read and
    // before any store call.
    if (auto f = call.params.failure()) return std::unexpected(*f);
    auto recycled = store::recycledCards(backend.db, call.session.userId, page, kListPageSize);
    // The recycled cards are repacked into a CardPage so that the shared page reply can be used
    // with the list page size.
    return pageReply(store::CardPage{std::move(recycled.cards), recycled.total}, kListPageSize);
  });

  router.post("/search_engine/recycle/recover/{id}", Access::Session, [&backend](Call& call) -> Outcome {
    // Single recovery is strict: if nothing changed, the card is not in this user's bin, and the
    // reply is 404.
    if (store::recoverCards(backend.db, call.session.userId, {call.pathId}) == 0) {
      return http::fail(http::Code::NotFound, "Card not found in the recycle bin");
    }
    return ok();
  });

  router.post("/search_engines/recycle/recover", Access::Session, [&backend](Call& call) -> Outcome {
    auto ids = call.params.cardRefs("searchEngines");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    // Unlike the single form, ids that are not in the bin are not an error. The reply just counts
    // the cards actually recovered.
    return changed(store::recoverCards(backend.db, call.session.userId, ids));
  });

  router.post("/search_engines/recycle/clean", Access::Session, [&backend, &files](Call& call) -> Outcome {
    auto ids = call.params.cardRefs("searchEngines");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    // Deletes only the listed cards of this user for good, together with the files that only those
    // cards used.
    return purged(store::purgeCards(backend.db, call.session.userId, ids), files);
  });

  router.post("/search_engine/recycle/all/clean", Access::Session, [&backend, &files](Call& call) -> Outcome {
    // Empties the whole bin of the calling user. It takes no parameters.
    return purged(store::purgeAllRecycled(backend.db, call.session.userId), files);
  });
}

}  // namespace vantu::api
