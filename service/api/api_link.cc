// The personal API link ("/save/" + key): saves a web page or a memo from outside the
// client, with the key in place of a session.
#include "api/backend.h"
#include "api/records.h"
#include "store/accounts.h"

namespace vantu::api {
namespace {

using http::Access;
using http::Call;
using http::Code;
using http::fail;
using http::ok;
using http::Outcome;

constexpr std::size_t kUrlLimit = 4096;
constexpr std::size_t kTitleLimit = 1000;
constexpr std::size_t kMemoLimit = 3000;

}  // namespace

void registerApiLink(http::Router& router, Backend& backend) {
  router.post("/save/{key}", Access::Public, [&backend](Call& call) -> Outcome {
    auto& p = call.params;
    store::NewCard card;
    card.targetUrl = p.text("url", kUrlLimit).value_or("");
    card.title = p.text("title", kTitleLimit).value_or("");
    card.content = p.text("content", kMemoLimit).value_or("");
    if (card.targetUrl.empty() && card.content.empty()) p.reject("url (a web page) or content (a memo) is required");
    if (!card.targetUrl.empty() && !card.targetUrl.starts_with("http://") && !card.targetUrl.starts_with("https://")) {
      p.reject("url must be an http(s) address");
    }
    if (auto f = p.failure()) return std::unexpected(*f);
    const auto userId = store::userByApiKey(backend.db, auth::secretHash(call.pathKey));
    if (!userId) return fail(Code::TokenUnknown, "Unknown API key");

    if (card.targetUrl.empty()) {
      card.type = store::CardType::Note;
    } else {
      card.type = store::CardType::Website;
      card.content.clear();  // a page's article comes from the page itself
      card.refreshTitle = card.title.empty();
      if (card.title.empty()) card.title = card.targetUrl;
      card.fetchPage = true;
    }
    auto created = store::createCard(backend.db, *userId, card);
    if (!created) return fail(Code::Unknown, "The card could not be saved");
    if (!created->finished) backend.pages.enqueue(created->id);
    announceSavedCard(backend, *userId, *created, {});
    return ok(cardJson(*created));
  });
}

}  // namespace vantu::api
