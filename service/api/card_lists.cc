// Card lists by view (inbox, all, today, smart folder), each in the by-date
// cursor form and the paged query form, and the archived counts per view.
#include "api/backend.h"
#include "api/list_params.h"
#include "api/records.h"
#include "api/smart_folders.h"
#include "store/card_query.h"
#include "store/recent_lists.h"

namespace vantu::api {
namespace {

using http::Access;
using http::Call;
using http::Outcome;

// Opening a list (its first page) is what the search box offers again as a recent list.
bool firstPage(const store::CardQuery& q) { return q.page == 1 && !q.afterCardId; }

// Reads the list query and narrows it to this route's view, then fetches one page. On a first page
// it records the list as recent, but only for a folder or for exactly one tag.
Outcome listPage(Backend& backend, Call& call, store::CardScope scope, ListForm form) {
  auto query = readListQuery(backend, call, form);
  if (!query) return std::unexpected(query.error());
  // Set after reading, so the route chooses the view whatever the request asked for.
  query->scope = scope;
  auto page = store::listCards(backend.db, call.session.userId, *query);
  // listCards fails when the cursor card is not in this list, and that is answered as a bad
  // request.
  if (!page) return http::fail(http::Code::BadRequest, "lastBookmarkId is not a card of this list");
  // A folder takes precedence: a first page with both a folder and one tag is remembered only as
  // the folder, and a list of two or more tags is not remembered.
  if (firstPage(*query) && query->folderId) {
    store::rememberList(backend.db, call.session.userId, store::ListKind::Folder, *query->folderId);
  } else if (firstPage(*query) && query->tagIds && query->tagIds->size() == 1) {
    store::rememberList(backend.db, call.session.userId, store::ListKind::Tag, query->tagIds->front());
  }
  return pageReply(*page, query->pageSize);
}

// Reads the same query as the query form but forces archived on, and answers with the count only.
Outcome archivedCount(Backend& backend, Call& call, store::CardScope scope) {
  auto query = readListQuery(backend, call, ListForm::Query);
  if (!query) return std::unexpected(query.error());
  query->scope = scope;
  query->archived = true;
  return http::ok(store::countCards(backend.db, call.session.userId, *query));
}

// The smart folder's query comes from readSmartFolderQuery; every first page is remembered under
// its aisearchId.
Outcome smartFolderPage(Backend& backend, Call& call, ListForm form) {
  auto query = readSmartFolderQuery(backend, call, form);
  if (!query) return std::unexpected(query.error());
  auto page = store::listCards(backend.db, call.session.userId, *query);
  if (!page) return http::fail(http::Code::BadRequest, "lastBookmarkId is not a card of this list");
  if (firstPage(*query)) {
    store::rememberList(backend.db, call.session.userId, store::ListKind::SmartFolder,
                        call.params.requiredId("aisearchId"));
  }
  return pageReply(*page, query->pageSize);
}

// Like archivedCount, but over the smart folder's query, which already carries its own scope.
Outcome smartFolderArchivedCount(Backend& backend, Call& call) {
  auto query = readSmartFolderQuery(backend, call, ListForm::Query);
  if (!query) return std::unexpected(query.error());
  query->archived = true;
  return http::ok(store::countCards(backend.db, call.session.userId, *query));
}

}  // namespace

void registerCardLists(http::Router& router, Backend& backend) {
  // Each view gets three routes sharing one scope: the by-date cursor list, the paged query list
  // and the archived count.
  struct View {
    const char* byDate;
    const char* query;
    const char* archivedCount;
    store::CardScope scope;
  };
  for (const View& view : {View{"/v2/search_engine/inbox", "/v2/search_engine/inbox/query",
                                "/search_engine/inbox/archiving/count", store::CardScope::Inbox},
                           View{"/v2/search_engine/my", "/v2/search_engine/query", "/search_engine/my/archiving/count",
                                store::CardScope::All},
                           View{"/search_engine/today", "/search_engine/today/query",
                                "/search_engine/today/archiving/count", store::CardScope::Today}}) {
    // Copied out so each lambda holds the scope by value; `view` refers into the loop's
    // initializer list, which does not outlive the loop.
    const auto scope = view.scope;
    router.get(view.byDate, Access::Session,
               [&backend, scope](Call& call) { return listPage(backend, call, scope, ListForm::ByDate); });
    router.get(view.query, Access::Session,
               [&backend, scope](Call& call) { return listPage(backend, call, scope, ListForm::Query); });
    router.get(view.archivedCount, Access::Session,
               [&backend, scope](Call& call) { return archivedCount(backend, call, scope); });
  }
  router.get("/v2/search_engine/my/aisearch", Access::Session,
             [&backend](Call& call) { return smartFolderPage(backend, call, ListForm::ByDate); });
  router.get("/v2/search_engine/my/aisearch/query", Access::Session,
             [&backend](Call& call) { return smartFolderPage(backend, call, ListForm::Query); });
  router.get("/search_engine/my/aisearch/archiving/count", Access::Session,
             [&backend](Call& call) { return smartFolderArchivedCount(backend, call); });

  // Answers with every card of the folder at once rather than a page.
  router.get("/group/search_engine/all", Access::Session, [&backend](Call& call) -> Outcome {
    (void)call.params.requiredId("groupId");
    auto query = readListQuery(backend, call, ListForm::Query);
    if (!query) return std::unexpected(query.error());
    // The page is made one larger than the matching count, so a single page holds them all; for
    // example, 37 cards give a page size of 38.
    query->pageSize = store::countCards(backend.db, call.session.userId, *query) + 1;
    auto page = store::listCards(backend.db, call.session.userId, *query);
    return http::ok(cardsJson(page.value().cards));
  });
}

}  // namespace vantu::api
