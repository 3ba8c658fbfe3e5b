// Notion's connection routes. Unless the deployment configures Notion itself, the service plays
// it: the authorisation address leads to a page of this service where the user allows access to
// a stand-in workspace, and that workspace offers a fixed set of databases. With Notion itself,
// the user allows access there and Notion returns to the callback with a code, exchanged for the
// workspace's token. A binding queues the sync, which the sync worker runs.
#include "api/stand_ins/notion.h"

#include <algorithm>
#include <array>
#include <memory>

#include <httplib.h>
#include <spdlog/spdlog.h>

#include "http/html_escape.h"
#include "http/html_page.h"
#include "http/server.h"
#include "http/url_text.h"
#include "store/folders.h"
#include "store/integrations.h"
#include "store/one_time_tickets.h"

namespace vantu::api {
namespace {

using http::Access;
using http::Call;
using http::Code;
using http::escapeHtml;
using http::fail;
using http::json;
using http::ok;
using http::Outcome;

constexpr const char* kAuthPurpose = "notion-auth";
// 10 × 60 × 1000 = 600000 ms: the pop-up must be answered within ten minutes of the /notion/auth
// call.
constexpr std::int64_t kAuthLifetimeMs = 10LL * 60 * 1000;
constexpr const char* kAuthorizePath = "/c/api/notion/authorize";
// Registered only when the backend has a Notion client.
constexpr const char* kCallbackPath = "/c/api/notion/callback";
constexpr const char* kWorkspace = "Vantu stand-in workspace";

struct StandInDatabase {
  const char* id;
  const char* name;
};

// The stand-in workspace's databases: one for cards, one for marks, and a spare.
constexpr std::array<StandInDatabase, 3> kDatabases{{
    {"standin-collections", "Vantu Collections"},
    {"standin-annotations", "Vantu Annotations"},
    {"standin-reading-notes", "Reading Notes"},
}};

// An exact match against the three ids of kDatabases.
bool standInDatabase(const std::string& id) {
  return std::ranges::any_of(kDatabases, [&](const auto& db) { return id == db.id; });
}

// Whether the user's workspace has this database: the stand-in's list, or Notion's answer.
std::expected<void, http::Failure> checkDatabase(Backend& backend, const store::NotionSync& connection,
                                                 const std::string& databaseId) {
  // Without a Notion client, any id outside kDatabases is refused with the same code a failed
  // Notion query gets.
  if (!backend.notion) {
    if (standInDatabase(databaseId)) return {};
    return fail(Code::NotionQueryFailed, "Database query failed");
  }
  // The stored token is unsealed with the backend's sealer. When none comes back, the user is told
  // Notion is not authorized.
  const auto token = sync::notionToken(backend.sealer, connection);
  if (!token) return fail(Code::NotionNotAuthorized, "Notion has not been authorized");
  // Asking Notion for the database's shape shows that the id exists for this token. Notion's error
  // text is passed on as the message.
  if (auto shape = backend.notion->shape(*token, databaseId); !shape)
    return fail(Code::NotionQueryFailed, shape.error());
  return {};
}

Outcome notAuthorized() { return fail(Code::NotionNotAuthorized, "Notion has not been authorized"); }

// Turns an empty optional into JSON null and a set one into its value, so the info reply keeps
// every key.
json optionalValue(const auto& value) { return value ? json(*value) : json(nullptr); }

// Flattens one sync kind into the reply. With prefix "collections", the keys become
// collectionsEnable, collectionsDatabaseId and so on. ResetTime is written only when a reset time
// is set.
void addKind(json& info, const std::string& prefix, const store::SyncKind& kind) {
  info[prefix + "Enable"] = kind.enable;
  info[prefix + "DatabaseId"] = kind.databaseId;
  info[prefix + "LastSyncResult"] = optionalValue(kind.lastSyncResult);
  info[prefix + "LastSyncTime"] = optionalValue(kind.lastSyncTime);
  info[prefix + "LastSyncErrorMsg"] = kind.lastSyncError;
  info[prefix + "LastSyncCount"] = kind.lastSyncCount;
  if (kind.resetTime) info[prefix + "ResetTime"] = *kind.resetTime;
}

// The card selection of a bind or settings call: with `syncAll` the rest is ignored; otherwise the
// starred cards and/or the user's own folders, at least one of them.
std::optional<store::CollectionSelection> readSelection(Backend& backend, Call& call) {
  // syncAll short-circuits: starTarget and groupIds are not read at all, so their problems cannot
  // fail the call.
  if (call.params.flag("syncAll").value_or(false)) return store::CollectionSelection{true, false, ""};
  const bool starTarget = call.params.flag("starTarget").value_or(false);
  // joinedIds may record a failure on the params. It is checked straight away, before any id is
  // used.
  const auto ids = call.params.joinedIds("groupIds");
  if (call.params.failure()) return std::nullopt;
  std::string joined;
  // Each id must be a folder of the session's user, and the first one that is not rejects the
  // whole call. Ids 3 and 7, both found, give joined "3,7".
  for (const auto id : ids) {
    if (!store::findFolder(backend.db, call.session.userId, id)) {
      call.params.reject("groupIds names a folder that is not in your library");
      return std::nullopt;
    }
    joined += (joined.empty() ? "" : ",") + std::to_string(id);
  }
  // starTarget alone, folders alone or both pass. Neither is refused, so a selection never picks
  // nothing.
  if (!starTarget && ids.empty()) {
    call.params.reject("choose the folders to sync, the starred cards, or everything");
    return std::nullopt;
  }
  return store::CollectionSelection{false, starTarget, joined};
}

// "scheme://host[:port]" of an absolute address, when it has one.
std::optional<std::string> originOf(std::string_view url) {
  const auto scheme = url.find("://");
  if (scheme == std::string_view::npos || scheme == 0) return std::nullopt;
  return std::string(url.substr(0, url.find_first_of("/?#", scheme + 3)));
}

// Holds the pop-up's pages. One instance is shared, through a shared_ptr, by the GET, POST and
// callback handlers, and /notion/auth uses its openerOf. The extra origins, passed to
// http::originAllowed, decide which openers count.
class AuthorizationPage {
 public:
  AuthorizationPage(Backend& backend, std::vector<std::string> extraOrigins)
      : backend_(backend), extraOrigins_(std::move(extraOrigins)) {}

  void show(const httplib::Request& req, httplib::Response& res) {
    const std::string state = req.get_param_value("state");
    // peekTicket only looks, so reloading the page keeps the state valid. The state is spent in
    // answer.
    if (!store::peekTicket(backend_.db, auth::secretHash(state), kAuthPurpose, store::nowMs())) {
      return invalid(res);
    }
    // The pop-up's opener is named by the Referer here and carried through the form, so the
    // hand-over page can post to it.
    std::string opener;
    // Only the Referer's origin is kept, and only when it is one of the interface's origins.
    // Otherwise the form carries an empty opener and handOver adds none.
    if (auto referer = originOf(req.get_header_value("Referer")); referer && interfaceOrigin(*referer)) {
      opener = *referer;
    }
    std::string databases;
    for (const auto& db : kDatabases) databases += "<li>" + escapeHtml(db.name) + "</li>";
    // The state and opener come from the request, so they are escaped before going into the hidden
    // fields' attribute values.
    http::sendHtmlPage(
        res, 200, "Connect Notion",
        "<p>Vantu would like to read and write the pages of <strong>" + escapeHtml(kWorkspace) + "</strong>:</p><ul>" +
            databases +
            "</ul><p class=\"note\">This service stands in for Notion on this machine; nothing leaves it.</p>"
            "<form method=\"post\"><input type=\"hidden\" name=\"state\" value=\"" +
            escapeHtml(state) + "\"><input type=\"hidden\" name=\"opener\" value=\"" + escapeHtml(opener) +
            "\"><div class=\"actions\"><button name=\"answer\" value=\"cancel\">Cancel</button>"
            "<button name=\"answer\" value=\"allow\" class=\"primary\">Allow access</button></div></form>");
  }

  void answer(const httplib::Request& req, httplib::Response& res) {
    // Taking the state uses it up, whatever the answer.
    auto ticket =
        store::takeTicket(backend_.db, auth::secretHash(req.get_param_value("state")), kAuthPurpose, store::nowMs());
    // The ticket must carry a user. A missing, expired or already spent state gets the invalid
    // page.
    if (!ticket || !ticket->userId) return invalid(res);
    // Any answer other than "allow", including none, leaves Notion unconnected, but the state is
    // already spent.
    if (req.get_param_value("answer") != "allow") {
      return http::sendHtmlPage(res, 200, "Cancelled", "<p>Notion was not connected. You can close this window.</p>");
    }
    store::connectNotion(backend_.db, *ticket->userId, kWorkspace);
    spdlog::info("user {} connected Notion", *ticket->userId);
    // The opener comes back from the hidden form field and is checked again in handOver, because
    // the posted value can be changed.
    handOver(res, req.get_param_value("opener"));
  }

  // Notion itself comes back here with the user's answer; the state's ticket names the user and
  // the interface that asked.
  void callback(const httplib::Request& req, httplib::Response& res) {
    // The state is taken the same way as in answer, so any state works once, on only one of the
    // two routes.
    auto ticket =
        store::takeTicket(backend_.db, auth::secretHash(req.get_param_value("state")), kAuthPurpose, store::nowMs());
    if (!ticket || !ticket->userId) return invalid(res);
    const std::string code = req.get_param_value("code");
    // An empty code is treated as the user declining at Notion.
    if (code.empty()) {
      return http::sendHtmlPage(res, 200, "Cancelled", "<p>Notion was not connected. You can close this window.</p>");
    }
    // backend_.notion is present here because this route is registered only when it is.
    auto grant = backend_.notion->exchangeCode(code);
    if (!grant) {
      spdlog::warn("user {} could not connect Notion: {}", *ticket->userId, grant.error());
      return http::sendHtmlPage(
          res, 502, "Notion was not connected",
          "<p>" + escapeHtml(grant.error()) + "</p><p>Start again from Vantu's integration settings.</p>");
    }
    // The access token is sealed before it is stored. checkDatabase and the database list unseal
    // it with sync::notionToken.
    store::connectNotion(backend_.db, *ticket->userId, grant->workspaceName, backend_.sealer.seal(grant->accessToken));
    spdlog::info("user {} connected Notion", *ticket->userId);
    // The opener is the one bound into the ticket at /notion/auth, since only the state comes back
    // from Notion.
    handOver(res, ticket->bound);
  }

  // The interface that asked, when it is one of ours: the pop-up's last page reports to it.
  [[nodiscard]] std::string openerOf(const httplib::Request& req) const {
    // Uses the Origin header of the /notion/auth call. A missing or unlisted origin gives "",
    // which becomes the ticket's bound value.
    const std::string origin = req.get_header_value("Origin");
    return interfaceOrigin(origin) ? origin : "";
  }

 private:
  // An empty origin never counts, so an empty opener or Referer adds nothing.
  bool interfaceOrigin(const std::string& origin) const {
    return !origin.empty() && http::originAllowed(origin, extraOrigins_);
  }

  // A 303 makes the pop-up load the integrations page with GET. There, the provider pages' /my
  // handler sees "integrations" in the path and posts bindIntegration to the opener. no-store
  // keeps the redirect out of caches.
  void handOver(httplib::Response& res, const std::string& opener) const {
    std::string location = "/my/settings/integrations";
    if (interfaceOrigin(opener)) location += "?opener=" + http::encodeQueryParam(opener);
    res.status = 303;
    res.set_header("Location", location);
    res.set_header("Cache-Control", "no-store");
  }

  // Shared by show, answer and callback for any state that is missing, expired or spent.
  static void invalid(httplib::Response& res) {
    http::sendHtmlPage(
        res, 400, "This authorisation link is not valid",
        "<p>It has expired or has been used already. Start again from Vantu's integration settings.</p>");
  }

  // A reference, not owned, so the backend must outlive every registered handler.
  Backend& backend_;
  std::vector<std::string> extraOrigins_;
};

}  // namespace

// Registers the pop-up pages on the server and the sync settings routes on the router. The pages
// object lives as long as the handlers that capture it.
void registerNotion(http::Router& router, http::Server& server, Backend& backend,
                    std::vector<std::string> extraOrigins) {
  auto pages = std::make_shared<AuthorizationPage>(backend, std::move(extraOrigins));
  server.onGet(kAuthorizePath, [pages](const httplib::Request& req, httplib::Response& res) { pages->show(req, res); });
  server.onPost(kAuthorizePath,
                [pages](const httplib::Request& req, httplib::Response& res) { pages->answer(req, res); });
  if (backend.notion) {
    server.onGet(kCallbackPath,
                 [pages](const httplib::Request& req, httplib::Response& res) { pages->callback(req, res); });
  }

  router.get("/notion/auth", Access::Session, [&backend, pages](Call& call) -> Outcome {
    // A fresh random state. Only its hash is stored, while the clear value travels in the returned
    // URL.
    const std::string state = auth::newToken();
    // Notion brings back only the state: the ticket keeps who asked, and from which interface.
    store::storeTicket(backend.db, auth::secretHash(state), kAuthPurpose,
                       {call.session.userId, pages->openerOf(call.request)}, store::nowMs() + kAuthLifetimeMs);
    if (backend.notion) return ok({{"url", backend.notion->authorizeUrl(state)}});
    const std::string host = call.request.get_header_value("Host");
    return ok({{"url", "http://" + host + kAuthorizePath + "?state=" + state}});
  });

  router.get("/notionSync/info", Access::Session, [&backend](Call& call) -> Outcome {
    auto sync = store::notionSync(backend.db, call.session.userId);
    // No connection is an empty success, not an error.
    if (!sync) return ok();
    json info{{"workspaceName", sync->workspace},
              {"groupIds", sync->groupIds},
              {"starTarget", sync->starTarget},
              {"syncAll", sync->syncAll},
              {"updateTime", sync->updateTime}};
    addKind(info, "collections", sync->collections);
    addKind(info, "annotations", sync->annotations);
    return ok(info);
  });

  router.get("/notionSync/database", Access::Session, [&backend](Call& call) -> Outcome {
    const auto connection = store::notionSync(backend.db, call.session.userId);
    if (!connection) return notAuthorized();
    json list = json::array();
    if (!backend.notion) {
      for (const auto& db : kDatabases) list.push_back({{"id", db.id}, {"name", db.name}});
      return ok(list);
    }
    const auto token = sync::notionToken(backend.sealer, *connection);
    if (!token) return notAuthorized();
    auto databases = backend.notion->databases(*token);
    // Notion's error text becomes the reply's message.
    if (!databases) return fail(Code::NotionQueryFailed, databases.error());
    for (const auto& db : *databases) list.push_back({{"id", db.id}, {"name", db.name}});
    return ok(list);
  });

  // Order matters: everything is read and validated, the database is checked, then the reset
  // window. Only after that are the selection, the binding and the queue written, so a refused
  // call changes nothing stored.
  router.post("/notionSync/collection/database/bindAndSync", Access::Session, [&backend](Call& call) -> Outcome {
    auto sync = store::notionSync(backend.db, call.session.userId);
    if (!sync) return notAuthorized();
    const auto databaseId = call.params.required("databaseId", 100);
    const bool reset = call.params.flag("reset").value_or(false);
    // readSelection records its problems on the params. The single failure check below covers
    // databaseId, reset and the selection together, and guarantees that *selection is set
    // afterwards.
    const auto selection = readSelection(backend, call);
    if (auto f = call.params.failure()) return std::unexpected(*f);
    if (auto known = checkDatabase(backend, *sync, databaseId); !known) return std::unexpected(known.error());
    const auto now = store::nowMs();
    // resetAllowed decides from the collections kind's last reset time. A bind without reset skips
    // this check.
    if (reset && !store::resetAllowed(sync->collections.resetTime, now)) {
      return fail(Code::BadRequest, "A sync can be reset once in 30 days.");
    }
    store::setCollectionSelection(backend.db, call.session.userId, *selection);
    store::bindNotionDatabase(backend.db, call.session.userId, store::NotionKind::Collections, databaseId, reset, now);
    // The sync itself runs later, in the sync worker; the call returns once the sync is queued.
    backend.syncs.enqueue(call.session.userId, store::SyncTarget::NotionCollections);
    return ok();
  });

  router.post("/notionSync/collection/settings", Access::Session, [&backend](Call& call) -> Outcome {
    auto sync = store::notionSync(backend.db, call.session.userId);
    if (!sync) return notAuthorized();
    // Settings change only the card selection of a database that is already bound. They queue no
    // sync.
    if (!sync->collections.enable) {
      return fail(Code::NotionDatabaseNotConnected, "Notion Database has not been connected");
    }
    const auto selection = readSelection(backend, call);
    if (auto f = call.params.failure()) return std::unexpected(*f);
    store::setCollectionSelection(backend.db, call.session.userId, *selection);
    return ok();
  });

  // Like the collections bind, but annotations carry no card selection and use their own reset
  // time and queue target.
  router.post("/notionSync/annotation/database/bindAndSync", Access::Session, [&backend](Call& call) -> Outcome {
    auto sync = store::notionSync(backend.db, call.session.userId);
    if (!sync) return notAuthorized();
    const auto databaseId = call.params.required("databaseId", 100);
    const bool reset = call.params.flag("reset").value_or(false);
    if (auto f = call.params.failure()) return std::unexpected(*f);
    if (auto known = checkDatabase(backend, *sync, databaseId); !known) return std::unexpected(known.error());
    const auto now = store::nowMs();
    if (reset && !store::resetAllowed(sync->annotations.resetTime, now)) {
      return fail(Code::BadRequest, "A sync can be reset once in 30 days.");
    }
    store::bindNotionDatabase(backend.db, call.session.userId, store::NotionKind::Annotations, databaseId, reset, now);
    backend.syncs.enqueue(call.session.userId, store::SyncTarget::NotionAnnotations);
    return ok();
  });

  router.post("/notionSync/cancel", Access::Session, [&backend](Call& call) -> Outcome {
    // A false result from disconnectNotion means there was no connection to end.
    if (!store::disconnectNotion(backend.db, call.session.userId)) return notAuthorized();
    return ok();
  });
}

}  // namespace vantu::api
