/*
 * Registers every endpoint family on the router and the raw HTTP server in a fixed order. Most
 * families need only the router and the backend. Those that handle stored files also get
 * FileServices, and the ones that serve pages directly get the server.
 */
#include "api/routes.h"

#include "api/stand_ins/captcha.h"
#include "api/stand_ins/notion.h"
#include "api/stand_ins/provider_pages.h"

namespace vantu::api {

void registerRoutes(http::Router& router, http::Server& server, Backend& backend, FileServices& files,
                    const std::vector<std::string>& extraOrigins) {
  // Registration order here matters only for raw server handlers, which answer in the order they
  // were added.
  registerHealth(router, backend);
  registerSignIn(router, backend);
  registerAccount(router, backend);
  registerCardLists(router, backend);
  registerCards(router, backend);
  registerCardBatch(router, backend);
  registerFolders(router, backend);
  registerTags(router, backend);
  registerMarks(router, backend);
  registerSmartFolders(router, backend);
  // Needs files so that purging the bin can remove blobs no longer used by any card.
  registerRecycle(router, backend, files);
  registerSearch(router, backend);
  registerLibraryInfo(router, backend);
  registerSharing(router, backend);
  registerInsight(router, backend);
  registerAsk(router, backend);
  registerApiLink(router, backend);
  registerOnboarding(router, backend);
  registerMailSaving(router, backend);
  registerArticleSites(router, backend);
  registerExport(router, backend);
  registerStatistics(router, backend);
  registerIcons(router, backend);
  registerWechat(router, backend);
  registerReadwise(router, backend);
  // Before the stand-ins' "/my/…" hand-over page: raw handlers answer in the order they were added.
  registerQuickSavePage(server, backend);
  // The stand-ins' pages first: raw handlers answer in the order they were added.
  registerProviderSignIn(router, server, backend, extraOrigins);
  // Like the sign-in pages above, it is given extraOrigins, the extra CORS origins its hand-over
  // pages may post to.
  registerNotion(router, server, backend, extraOrigins);
  registerCaptcha(router, server, backend);
  registerUploads(router, backend, files);
  // The upload host and file hosting answer raw HTTP on the server instead of going through the
  // router.
  registerUploadHost(server, backend, files);
  registerFileHosting(server, backend, files);
  registerDownloadPage(server);
  registerSharePage(server, backend);
  registerImport(router, backend, files);
  registerLibraryBackup(router, backend, files);
  registerContentExport(router, backend, files);
  registerCustomActions(router, backend, files);
}

}  // namespace vantu::api
