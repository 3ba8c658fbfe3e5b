// Onboarding: the first-visit state, the bundled recommended articles and
// saving them as the user's cards, and the guide catalogue.
#include <algorithm>

#include "api/backend.h"
#include "api/onboarding_content.h"
#include "api/records.h"
#include "store/cards.h"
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

// A linear search of the bundled articles by id. It returns null when no article matches.
const RecommendedArticle* findArticle(std::string_view id) {
  for (const auto& article : recommendedArticles())
    if (article.id == id) return &article;
  return nullptr;
}

// Splits on commas and drops empty pieces. For example, "a,,b," gives a and b, and an empty string
// gives nothing. The loop ends once start moves past the end of the text.
std::vector<std::string> splitJoined(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto end = std::min(text.find(',', start), text.size());
    if (end > start) parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

void registerOnboarding(http::Router& router, Backend& backend) {
  router.post("/onboarding/visit", Access::Session, [&backend](Call& call) -> Outcome {
    const auto platform = call.params.required("platform", 20);
    if (auto f = call.params.failure()) return std::unexpected(*f);
    // platform must be lower-case ASCII letters only. It is checked here but not otherwise used.
    if (!std::ranges::all_of(platform, [](char c) { return c >= 'a' && c <= 'z'; })) {
      return fail(Code::BadRequest, "platform must be a lower-case name such as web");
    }
    const auto state = store::visitOnboarding(backend.db, call.session.userId);
    // startReading stays true until the recommended articles have been saved.
    return ok({{"onboarding", state.firstVisit}, {"startReading", !state.recommendSaved}});
  });

  router.get("/card/article/recommend", Access::Session, [](Call&) -> Outcome {
    json list = json::array();
    for (const auto& a : recommendedArticles()) {
      // Articles are listed under their bundled id, with an empty address and cover because they
      // have no source.
      list.push_back({{"userSearchEngineID", a.id},
                      {"title", a.title},
                      {"description", a.description},
                      {"targetURL", ""},
                      {"cover", ""}});
    }
    return ok(std::move(list));
  });

  router.post("/card/article/recommend/save", Access::Session, [&backend](Call& call) -> Outcome {
    const auto ids = splitJoined(call.params.required("cardIds", 1000));
    std::vector<const RecommendedArticle*> chosen;
    // Each unknown id records a rejection quoting at most 20 of its characters. Repeated ids are
    // saved once, in first-seen order.
    for (const auto& id : ids) {
      const auto* article = findArticle(id);
      if (!article)
        call.params.reject("cardIds holds an unknown article: " + id.substr(0, 20));
      else if (std::ranges::find(chosen, article) == chosen.end())
        chosen.push_back(article);
    }
    // When nothing was chosen, a rejection is recorded. If an unknown id already failed, that
    // earlier failure is the one returned.
    if (chosen.empty()) call.params.reject("missing parameter cardIds");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    json saved = json::array();
    for (const auto* article : chosen) {
      store::NewCard card;
      card.type = store::CardType::Clip;  // our own texts: a clip without a source address
      card.title = article->title;
      card.description = article->description;
      card.content = article->html;
      auto created = store::createCard(backend.db, call.session.userId, card);
      // If a card fails to save partway through, the error comes back after the earlier cards are
      // already created, and setRecommendSaved is not called.
      if (!created) return fail(Code::Unknown, "The articles could not be saved.");
      saved.push_back(cardJson(*created));
    }
    // The saved state is set only after every chosen article has become a card.
    store::setRecommendSaved(backend.db, call.session.userId);
    return ok(std::move(saved));
  });

  router.get("/guide/list", Access::Session, [](Call& call) -> Outcome {
    const auto type = call.params.required("type", 20);
    // The interface's language: "zh" for Chinese, anything else English.
    const auto language = call.params.text("lang", 10).value_or("");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    // Only the web interface's guides are bundled; other platforms have none.
    if (type != "Web") return ok({{"guide", json::array()}});
    // The language code is matched exactly, so only "zh" selects Chinese.
    return ok(webGuides(language == "zh" ? GuideLanguage::Chinese : GuideLanguage::English));
  });
}

}  // namespace vantu::api
