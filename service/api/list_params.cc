/*
 * Turns the shared card-list parameters into a store::CardQuery and shapes one page of cards into
 * a reply with paging. readListQuery reads every parameter first and returns the first recorded
 * failure. Only after that does it look up the named folder in the store. pageReply wraps the card
 * JSON and adds the total and the page count.
 */
#include "api/list_params.h"

#include "api/records.h"
#include "store/folders.h"

namespace vantu::api {

std::expected<store::CardQuery, http::Failure> readListQuery(Backend& backend, http::Call& call, ListForm form) {
  auto& p = call.params;
  store::CardQuery q;
  q.ascending = p.flag("asc").value_or(false);
  q.page = p.integer("page", 1, 1'000'000).value_or(1);
  q.pageSize = kListPageSize;
  // The cursor form continues after lastBookmarkId in creation order. The paged form picks its
  // order from orderType instead.
  if (form == ListForm::ByDate) {
    q.afterCardId = p.id("lastBookmarkId");
  } else {
    // orderType runs 1 to 4. An absent value defaults to 4, which, like any unlisted value, sorts
    // by creation time.
    switch (p.integer("orderType", 1, 4).value_or(4)) {
      case 1:
        q.order = store::CardOrder::Title;
        break;
      case 2:
        q.order = store::CardOrder::Url;
        break;
      case 3:
        q.order = store::CardOrder::Updated;
        break;
      default:
        q.order = store::CardOrder::Created;
        break;
    }
  }
  for (auto type : p.joinedIntegers("filters", 0, 6)) q.types.push_back(static_cast<int>(type));
  q.isArticle = p.flag("isArticle");
  // fieldType -1 searches any field; 0 the title; 1 the address. When it is absent, keywordField
  // keeps its default.
  if (auto field = p.integer("fieldType", -1, 1)) {
    q.keywordField = *field == 0   ? store::KeywordField::Title
                     : *field == 1 ? store::KeywordField::Url
                                   : store::KeywordField::Any;
  }
  q.archived = p.flag("archiving").value_or(false);
  if (p.has("tagId")) q.tagIds = p.joinedIds("tagId");
  q.folderId = p.id("groupId");
  if (p.flag("starTarget").value_or(false)) q.starred = true;
  q.keyword = p.text("keyword", 200).value_or("");
  if (auto f = p.failure()) return std::unexpected(*f);
  // The folder check runs only after all parameters parsed, so a malformed request never reaches
  // the store.
  if (q.folderId) {
    auto folder = store::findFolder(backend.db, call.session.userId, *q.folderId);
    // An archived folder may be listed only by a request for archived cards. A missing folder gets
    // the same FolderGone answer.
    if (!folder || (folder->archiving && !q.archived)) {
      return std::unexpected(http::Failure{http::Code::FolderGone, "Folder doesn't exist or has been archived."});
    }
  }
  return q;
}

http::Reply pageReply(const store::CardPage& page, std::int64_t pageSize) {
  http::Reply reply = http::ok(cardsJson(page.cards));
  // Ceiling division gives the page count. For example, 61 cards at 30 per page gives (61 + 29) /
  // 30 = 3 pages, and 0 cards gives 0 pages.
  reply.paging = http::Paging{page.total, (page.total + pageSize - 1) / pageSize};
  return reply;
}

}  // namespace vantu::api
