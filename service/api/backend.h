// What the endpoint families share, and the functions that register them (all called by
// registerRoutes, api/routes.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "ai/insight_worker.h"
#include "auth/code_sender.h"
#include "auth/credentials.h"
#include "auth/sign_in_throttle.h"
#include "fetch/page_worker.h"
#include "fetch/web_fetch.h"
#include "http/router.h"
#include "mail/export_mail.h"
#include "socket/event_hub.h"
#include "store/cards.h"
#include "store/database.h"
#include "sync/notion_api.h"
#include "sync/readwise_api.h"
#include "sync/sync_worker.h"
#include "transfer/import_worker.h"

namespace vantu::api {

struct Backend {
  store::Database& db;
  auth::PasswordHasher& passwords;
  auth::SignInThrottle& signIns;
  auth::CodeSender& codes;
  auth::Sealer& sealer;
  fetch::PageWorker& pages;
  transfer::ImportWorker& imports;
  ai::InsightWorker& insight;
  sync::SyncWorker& syncs;
  mail::ExportMailer& exportMail;
  socket::EventHub& events;
  fetch::AddressScope fetchScope;  // for every fetch made on a user's behalf
  std::filesystem::path dataDir;
  std::string libraryOwner;       // e-mail address of the account that may back up and restore the library
  const sync::NotionApi* notion;  // Notion itself when configured; nothing: the stand-in
  const sync::ReadwiseApi* readwise;
};

// Session lifetimes: a chosen "stay signed in" (and the sign-in package, which
// always stores the token persistently) lasts 90 days, a plain session one day.
inline constexpr std::int64_t kLongSessionMs = 90LL * 24 * 3600 * 1000;
inline constexpr std::int64_t kShortSessionMs = 24LL * 3600 * 1000;

// Password hashing had no turn within its queue time-out (too many at once).
[[nodiscard]] inline std::unexpected<http::Failure> hashingBusy() {
  return http::fail(http::Code::Unknown, "The service is busy; please try again in a moment");
}

// Issues a new session token for the user; only its hash is stored.
[[nodiscard]] std::string openSession(Backend& backend, std::int64_t userId, std::int64_t lifetimeMs);
// Event of the socket channel for a card saved through any channel; the list of every other
// window of its owner loads it at once.
inline constexpr const char* kCardSavedEvent = "cardSaved";
// Announces a saved card to the owner's other windows; `sourceSession` (a token hash, or empty)
// is the session that saved it, whose windows already show it.
void announceSavedCard(Backend& backend, std::int64_t userId, const store::Card& card,
                       const std::string& sourceSession);
// Checks the Authorization value: -1006 when missing, -1004 unknown, -1005 expired.
[[nodiscard]] http::Authenticator authenticator(Backend& backend);

// A password sign-in's check (`userName`, `password` digest): the user, or `wrong`
// with `wrongText` for any mismatch, after the same work and within the attempt limits.
[[nodiscard]] std::expected<std::int64_t, http::Failure> checkPassword(Backend& backend, http::Call& call,
                                                                       http::Code wrong, const char* wrongText);

void registerHealth(http::Router& router, Backend& backend);
void registerSignIn(http::Router& router, Backend& backend);
void registerAccount(http::Router& router, Backend& backend);
void registerCardLists(http::Router& router, Backend& backend);
void registerCards(http::Router& router, Backend& backend);
void registerCardBatch(http::Router& router, Backend& backend);
void registerFolders(http::Router& router, Backend& backend);
void registerTags(http::Router& router, Backend& backend);
void registerMarks(http::Router& router, Backend& backend);
void registerSmartFolders(http::Router& router, Backend& backend);
void registerSearch(http::Router& router, Backend& backend);
void registerLibraryInfo(http::Router& router, Backend& backend);
void registerSharing(http::Router& router, Backend& backend);
void registerInsight(http::Router& router, Backend& backend);
void registerAsk(http::Router& router, Backend& backend);
void registerApiLink(http::Router& router, Backend& backend);
// "/my/tool/collection": the page the bookmarklet opens, which saves the page it names.
void registerQuickSavePage(http::Server& server, Backend& backend);
void registerOnboarding(http::Router& router, Backend& backend);
void registerMailSaving(http::Router& router, Backend& backend);
void registerArticleSites(http::Router& router, Backend& backend);
void registerExport(http::Router& router, Backend& backend);
void registerStatistics(http::Router& router, Backend& backend);
void registerIcons(http::Router& router, Backend& backend);
void registerWechat(http::Router& router, Backend& backend);
void registerReadwise(http::Router& router, Backend& backend);
// "/download" at the root: the extensions and the desktop app.
void registerDownloadPage(http::Server& server);
void registerSharePage(http::Server& server, Backend& backend);
// Under "/c" rather than the API base: the authorisation routes of other applications.
void registerClientAuthorisation(http::Router& router, http::Server& server, Backend& backend);

}  // namespace vantu::api
