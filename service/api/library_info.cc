// Facts about the whole library: navigation counts, the change-poll value,
// duplicates and the mapping of legacy ids.
#include "api/backend.h"
#include "api/records.h"
#include "store/accounts.h"
#include "store/card_query.h"
#include "store/cards.h"

namespace vantu::api {
namespace {

using http::Access;
using http::Call;
using http::ok;
using http::Outcome;

// Builds a CardQuery for one count. starred is set only when asked for, so false leaves the filter
// at its default instead of asking for unstarred cards. archived is always set explicitly.
std::int64_t count(Backend& backend, std::int64_t userId, store::CardScope scope, bool starred, bool archived) {
  store::CardQuery query;
  query.scope = scope;
  if (starred) query.starred = true;
  query.archived = archived;
  return store::countCards(backend.db, userId, query);
}

}  // namespace

void registerLibraryInfo(http::Router& router, Backend& backend) {
  router.get("/group/my/other", Access::Session, [&backend](Call& call) -> Outcome {
    const auto user = call.session.userId;
    // Each of the four navigation counts leaves out archived cards. starSize is the All scope
    // narrowed to starred cards.
    return ok({{"inboxSize", count(backend, user, store::CardScope::Inbox, false, false)},
               {"allSize", count(backend, user, store::CardScope::All, false, false)},
               {"starSize", count(backend, user, store::CardScope::All, true, false)},
               {"todaySize", count(backend, user, store::CardScope::Today, false, false)}});
  });

  router.get("/search_engine/my/archive/count", Access::Session, [&backend](Call& call) -> Outcome {
    // The archive count is the All scope with archived set, so it counts only archived cards.
    return ok(count(backend, call.session.userId, store::CardScope::All, false, true));
  });

  router.get("/bookmark/syncReady", Access::Session, [&backend](Call& call) -> Outcome {
    const auto user = store::findUser(backend.db, call.session.userId).value();
    // The library version is sent as a decimal string, not a number.
    return ok({{"serverUpdateTime", std::to_string(user.libraryVersion)}});
  });

  router.get("/v2/search_engine/duplicate", Access::Session, [&backend](Call& call) -> Outcome {
    // The only values accepted are 0 (match by address) and 1 (match by title). When no value
    // comes back, a rejection is recorded, which the failure check below returns. detail is read
    // but has no effect on the result.
    const auto type = call.params.integer("type", 0, 1);
    if (!type) call.params.reject("missing parameter type (0 by address, 1 by title)");
    (void)call.params.flag("detail");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    return ok(cardsJson(store::duplicateCards(backend.db, call.session.userId, *type == 1)));
  });

  router.get("/idMap/newId", Access::Session, [&backend](Call& call) -> Outcome {
    auto oldId = call.params.required("oldId", 64);
    auto type = call.params.required("type", 8);
    // type is checked only when no earlier parameter failed, so at most one message is reported
    // for a bad request.
    if (!call.params.failure() && type != "card" && type != "mark") call.params.reject("type must be card or mark");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    // An empty result means no current id is recorded for this oldId and type. It is answered as
    // NotFound.
    auto newId = store::mapLegacyId(backend.db, call.session.userId, type, oldId);
    if (!newId) return http::fail(http::Code::NotFound, "No current id is known for this id");
    return ok(*newId);
  });
}

}  // namespace vantu::api
