// The whole library as a bookmark file: on demand, or e-mailed (three a day).
#include "api/addresses.h"
#include "api/backend.h"
#include "store/exports.h"
#include "transfer/bookmark_file.h"

namespace vantu::api {
namespace {

using http::Access;
using http::Call;
using http::Code;
using http::fail;
using http::ok;
using http::Outcome;

// Writes the user's library tree as a bookmark file, either returned in the body or e-mailed, with
// e-mails limited to kDailyExportMails since local midnight.
constexpr std::int64_t kDailyExportMails = 3;

std::string libraryFile(Backend& backend, std::int64_t userId) {
  return transfer::writeBookmarkFile(store::libraryTree(backend.db, userId));
}

}  // namespace

void registerExport(http::Router& router, Backend& backend) {
  router.post("/v2/bookmark/export", Access::Session,
              [&backend](Call& call) -> Outcome { return ok(libraryFile(backend, call.session.userId)); });

  router.post("/v3/bookmark/export", Access::Session, [&backend](Call& call) -> Outcome {
    const auto address = parseAddress(call.params.required("email", 254));
    // Addresses that parse with isMobile set are refused, along with unparsable ones.
    if (!address || address->isMobile) call.params.reject("email must be an e-mail address");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    const auto user = call.session.userId;
    // Claims a slot before sending; getting no record back means the three slots since local
    // midnight are used up.
    auto record = store::claimExportMail(backend.db, user, address->value, store::localMidnightMs(), kDailyExportMails);
    if (!record) {
      return fail(Code::ExportLimit, "Sorry, you can only export up to 3 times per day. Please try again tomorrow.");
    }
    if (!backend.exportMail.send(address->value, "vantu-bookmarks.html", libraryFile(backend, user))) {
      // Releases the claim, so a failed send doesn't count against the day's limit.
      store::forgetExportMail(backend.db, *record);
      return fail(Code::Unknown, "The export could not be sent");
    }
    return ok();
  });

  router.get("/bookmark/export/today/count", Access::Session, [&backend](Call& call) -> Outcome {
    // Counts from the same local-midnight start that the limit uses.
    return ok(store::exportMailsSince(backend.db, call.session.userId, store::localMidnightMs()));
  });
}

}  // namespace vantu::api
