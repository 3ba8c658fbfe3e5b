// Searching cards: full text (newest first), relevance (bm25), the quick
// search of the search box, and what it offers before typing (recent lists and cards).
#include "api/backend.h"
#include "api/list_params.h"
#include "api/records.h"
#include "store/card_query.h"
#include "store/cards.h"
#include "store/recent_lists.h"

namespace vantu::api {
namespace {

using http::Access;
using http::Call;
using http::Outcome;

constexpr std::size_t kSearchLimit = 50;  // characters, as the search box allows
constexpr int kRecentLists = 5;
constexpr int kRecentCards = 10;

// The words go to the full-text index; the list filters still apply.
Outcome search(Backend& backend, Call& call, const char* sizeName, store::CardOrder order, store::FullText mode) {
  auto keyword = call.params.text("keyword", kSearchLimit).value_or("");
  auto size = call.params.integer(sizeName, 1, kMaxPageSize).value_or(kSearchPageDefault);
  auto query = readListQuery(backend, call, ListForm::Query);
  if (!query) return std::unexpected(query.error());
  query->keyword.clear();  // matched by the index, not as a substring
  query->fullText = keyword;
  query->fullTextMode = keyword.empty() ? store::FullText::None : mode;
  query->order = keyword.empty() ? store::CardOrder::Created : order;
  query->afterCardId.reset();
  query->pageSize = size;
  auto page = store::listCards(backend.db, call.session.userId, *query);
  if (!page) return http::fail(http::Code::BadRequest, "The search words cannot be searched");
  return pageReply(*page, size);
}

}  // namespace

void registerSearch(http::Router& router, Backend& backend) {
  router.get("/search", Access::Session, [&backend](Call& call) {
    return search(backend, call, "size", store::CardOrder::Created, store::FullText::Words);
  });
  router.get("/card/search", Access::Session, [&backend](Call& call) {
    return search(backend, call, "pageSize", store::CardOrder::Relevance, store::FullText::Words);
  });
  // Results while typing: the last word may be unfinished, so it matches as a prefix.
  router.get("/bookmark/search", Access::Session, [&backend](Call& call) {
    return search(backend, call, "pageSize", store::CardOrder::Relevance, store::FullText::Prefix);
  });

  router.get("/search_engine/keyword/list", Access::Session, [&backend](Call& call) -> Outcome {
    nlohmann::json lists = nlohmann::json::array();
    for (const auto& list : store::recentLists(backend.db, call.session.userId, kRecentLists)) {
      lists.push_back({{"type", static_cast<int>(list.kind)},
                       {"id", std::to_string(list.id)},
                       {"name", list.name},
                       {"coverType", list.coverType ? nlohmann::json(*list.coverType) : nlohmann::json(nullptr)},
                       {"coverContent", list.coverContent}});
    }
    return http::ok({{"content", std::move(lists)},
                     {"bookmark", cardsJson(store::visitHistory(backend.db, call.session.userId, kRecentCards))}});
  });
}

}  // namespace vantu::api
