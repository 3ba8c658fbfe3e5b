// Insight of a card, computed locally (ai/): read, generate, mark read, rate,
// further questions, and the language questions are written in.
#include <memory>

#include "ai/insight_worker.h"
#include "ai/summarizer.h"
#include "api/backend.h"
#include "api/records.h"
#include "fetch/html_text.h"
#include "store/cards.h"
#include "store/insights.h"
#include "store/marks.h"
#include "store/user_settings.h"

namespace vantu::api {
namespace {

using http::Access;
using http::Call;
using http::Code;
using http::fail;
using http::ok;
using http::Outcome;
using nlohmann::json;

// The user's article or clip, or the reply that refuses it.
std::expected<store::Card, http::Failure> articleCard(Backend& backend, Call& call) {
  // The lookup is scoped to the session's user, so a card of another user gives NotFound like a
  // missing one.
  auto card = store::getCard(backend.db, call.session.userId, call.pathId);
  if (!card) return std::unexpected(http::Failure{Code::NotFound, "Card not found"});
  if (card->type != store::CardType::Website && card->type != store::CardType::Clip) {
    return std::unexpected(http::Failure{Code::BadRequest, "Insight is made for articles and clips only"});
  }
  return *card;
}

// Parses without throwing; stored text that is not valid JSON is sent as an empty array instead of
// failing the reply.
json storedJson(const std::string& text) {
  auto value = json::parse(text, nullptr, false);
  return value.is_discarded() ? json::array() : value;
}

json insightJson(Backend& backend, std::int64_t userId, std::int64_t cardId) {
  // With no insight row the defaults of store::Insight are sent.
  auto insight = store::findInsight(backend.db, userId, cardId).value_or(store::Insight{});
  json marks = json::array();
  for (const auto& mark : store::cardMarks(backend.db, userId, cardId, store::Suggestions::Include)) {
    // Only marks whose sourceType is kSuggestedMark or 2 are included; marks of any other source
    // type are left out.
    if (mark.sourceType == store::kSuggestedMark || mark.sourceType == 2) marks.push_back(markJson(mark));
  }
  json summary = nullptr;
  // The summary object is sent only when the insight is Generated and summaryResult is positive;
  // otherwise it is null.
  if (insight.status == store::InsightStatus::Generated && insight.summaryResult > 0) {
    summary = {{"summary", insight.summary}, {"qas", storedJson(insight.qas)}, {"isRead", insight.isRead}};
  }
  return {{"status", static_cast<int>(insight.status)},
          {"summaryResult", insight.summaryResult},
          {"aiMarkResult", insight.aiMarkResult},
          {"summary", std::move(summary)},
          {"marks", std::move(marks)},
          {"rate", insight.rate},
          {"isRead", insight.isRead}};
}

}  // namespace

void registerInsight(http::Router& router, Backend& backend) {
  router.get("/card/insight/{id}", Access::Session, [&backend](Call& call) -> Outcome {
    auto card = articleCard(backend, call);
    if (!card) return std::unexpected(card.error());
    return ok(insightJson(backend, call.session.userId, card->id));
  });

  router.post("/card/insight/generate/{id}", Access::Session, [&backend](Call& call) -> Outcome {
    auto card = articleCard(backend, call);
    if (!card) return std::unexpected(card.error());
    // Length is counted on the text left after HTML is stripped, so markup does not count toward
    // ai::kMinInsightChars.
    if (http::countChars(fetch::htmlToText(card->content)) < ai::kMinInsightChars) {
      return fail(Code::ContentTooShort, "Short content. Failed to process");
    }
    // The job is queued only when requestInsight reports true, and the reply is ok either way.
    if (store::requestInsight(backend.db, call.session.userId, card->id))
      backend.insight.enqueue(call.session.userId, card->id);
    return ok();
  });

  router.post("/v2/card/insight/read/{id}", Access::Session, [&backend](Call& call) -> Outcome {
    auto card = articleCard(backend, call);
    if (!card) return std::unexpected(card.error());
    if (!store::setInsightRead(backend.db, call.session.userId, card->id))
      return fail(Code::NotFound, "No insight yet");
    return ok();
  });

  router.post("/v2/card/insight/rate/{id}", Access::Session, [&backend](Call& call) -> Outcome {
    // rate must lie between 0 and 2 and defaults to 0. It is checked before the card, so a bad
    // rate is refused even for a missing card.
    const auto rate = call.params.integer("rate", 0, 2).value_or(0);
    if (auto f = call.params.failure()) return std::unexpected(*f);
    auto card = articleCard(backend, call);
    if (!card) return std::unexpected(card.error());
    if (!store::setInsightRate(backend.db, call.session.userId, card->id, static_cast<int>(rate))) {
      return fail(Code::NotFound, "No insight yet");
    }
    return ok();
  });

  router.get("/card/insight/moreQas/{id}", Access::Session, [&backend](Call& call) -> Outcome {
    auto card = articleCard(backend, call);
    if (!card) return std::unexpected(card.error());
    auto insight = store::findInsight(backend.db, call.session.userId, card->id);
    // A missing insight, or one not yet generated, gives an empty list rather than an error.
    if (!insight || insight->status != store::InsightStatus::Generated) return ok(json::array());
    return ok(storedJson(insight->moreQas));
  });

  router.get("/settings/ai/language", Access::Session,
             [&backend](Call& call) -> Outcome { return ok(store::aiLanguage(backend.db, call.session.userId)); });

  router.post("/settings/ai/language/update", Access::Session, [&backend](Call& call) -> Outcome {
    const auto language = call.params.required("aiLanguage", 40);
    if (auto f = call.params.failure()) return std::unexpected(*f);
    // The value is read with a length limit of 40, then accepted only when ai::isInsightLanguage
    // agrees.
    if (!ai::isInsightLanguage(language)) {
      return fail(Code::BadRequest, "aiLanguage must be English, Simplified Chinese, Japanese or Korean");
    }
    store::setAiLanguage(backend.db, call.session.userId, language);
    return ok();
  });
}

}  // namespace vantu::api
