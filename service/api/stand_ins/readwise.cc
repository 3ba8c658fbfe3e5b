// Readwise's connection routes: the access token is checked for its published shape (and by
// Readwise itself when the deployment configures it, otherwise the service plays Readwise), kept
// sealed and never shown again; connecting and resetting queue a sync of the user's marks.
#include <algorithm>
#include <cctype>

#include "api/backend.h"
#include "store/integrations.h"

namespace vantu::api {
namespace {

using http::Access;
using http::Call;
using http::Code;
using http::fail;
using http::ok;
using http::Outcome;

// Readwise access tokens are 50 ASCII letters and digits.
constexpr std::size_t kTokenLength = 50;

bool wellFormedToken(const std::string& token) {
  return token.size() == kTokenLength &&
         std::ranges::all_of(token, [](unsigned char c) { return std::isalnum(c) != 0; });
}

Outcome notConnected() {
  return fail(Code::ReadwiseNotConnected, "Readwise has not been connected or has been unconnected");
}

}  // namespace

void registerReadwise(http::Router& router, Backend& backend) {
  router.get("/readwiseSync/info", Access::Session, [&backend](Call& call) -> Outcome {
    auto sync = store::readwiseSync(backend.db, call.session.userId);
    if (!sync) return ok();
    http::json info{{"tokenSet", true},
                    {"lastSyncResult", sync->lastSyncResult ? http::json(*sync->lastSyncResult) : nullptr},
                    {"lastSyncTime", sync->lastSyncTime ? http::json(*sync->lastSyncTime) : nullptr},
                    {"lastSyncErrorMsg", sync->lastSyncError},
                    {"lastSyncCount", sync->lastSyncCount},
                    {"updateTime", sync->updateTime}};
    if (sync->resetTime) info["resetTime"] = *sync->resetTime;
    return ok(info);
  });

  router.post("/readwiseSync/bindAndSync", Access::Session, [&backend](Call& call) -> Outcome {
    std::string token = call.params.text("token", 256).value_or("");
    // A pasted token often brings a space or line break along.
    const auto first = token.find_first_not_of(" \t\r\n");
    token = first == std::string::npos ? "" : token.substr(first, token.find_last_not_of(" \t\r\n") - first + 1);
    if (!wellFormedToken(token)) return fail(Code::ReadwiseInvalidToken, "Invalid token, please try again");
    if (backend.readwise) {
      auto valid = backend.readwise->tokenValid(token);
      if (!valid) return fail(Code::Unknown, valid.error());
      if (!*valid) return fail(Code::ReadwiseInvalidToken, "Invalid token, please try again");
    }
    store::connectReadwise(backend.db, call.session.userId, backend.sealer.seal(token), store::nowMs());
    backend.syncs.enqueue(call.session.userId, store::SyncTarget::Readwise);
    return ok();
  });

  router.post("/readwiseSync/token/unbind", Access::Session, [&backend](Call& call) -> Outcome {
    if (!store::disconnectReadwise(backend.db, call.session.userId)) return notConnected();
    return ok();
  });

  router.post("/readwiseSync/reset", Access::Session, [&backend](Call& call) -> Outcome {
    auto sync = store::readwiseSync(backend.db, call.session.userId);
    if (!sync) return notConnected();
    const auto now = store::nowMs();
    if (!store::resetAllowed(sync->resetTime, now)) {
      return fail(Code::BadRequest, "A sync can be reset once in 30 days.");
    }
    store::resetReadwise(backend.db, call.session.userId, now);
    // A reset overwrites what Readwise held.
    backend.syncs.enqueue(call.session.userId, store::SyncTarget::Readwise, true);
    return ok();
  });
}

}  // namespace vantu::api
