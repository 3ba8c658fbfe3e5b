// Questions to the AI about a card or a selected passage, answered as a stream of
// completion chunks, and the user's own OpenAI-compatible endpoint for them. Without
// one, the answer quotes the passages of the text that match the question best; with
// one, those passages go to it with the question and its answer is relayed.
#include <cstdlib>

#include <spdlog/spdlog.h>

#include "ai/article_text.h"
#include "ai/chat_relay.h"
#include "ai/local_answer.h"
#include "ai/passages.h"
#include "api/backend.h"
#include "http/event_stream.h"
#include "store/ai_endpoints.h"
#include "store/cards.h"

namespace vantu::api {
namespace {

using http::Access;
using http::Call;
using http::Code;
using http::fail;
using http::ok;
using http::Outcome;
using nlohmann::json;

constexpr std::size_t kMaxQuestionChars = 2000;
constexpr std::size_t kMaxContextChars = 50000;
constexpr std::size_t kMaxAddressChars = 2048;
constexpr std::size_t kMaxModelChars = 200;
constexpr std::size_t kMaxKeyChars = 1000;
constexpr std::int64_t kMaxTokens = 100000;
// An endpoint's model reads a few more passages than a quoted answer shows.
constexpr std::size_t kEndpointPassages = 6;
constexpr std::string_view kLocalModel = "vantu-local";
constexpr std::string_view kEndpointFailed = "OpenAI error, please try again later";

std::string dump(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

std::string completionChunk(std::string_view model, std::string_view content) {
  return dump({{"model", model}, {"choices", json::array({{{"index", 0}, {"delta", {{"content", content}}}}})}});
}

http::EventStream streamPieces(std::vector<std::string> pieces) {
  return [pieces = std::move(pieces)](const http::EventWriter& write) {
    for (const auto& piece : pieces) {
      if (!write(http::eventText(completionChunk(kLocalModel, piece)))) return;
    }
    (void)write(http::eventText("[DONE]"));
  };
}

// A failure after the reply has begun can only travel as an event of its own.
std::string failureEvent() {
  return http::eventText(dump({{"code", static_cast<int>(Code::AiEndpointFailed)}, {"message", kEndpointFailed}}),
                         "error");
}

http::EventStream streamRelay(ai::ChatEndpoint endpoint, std::string question, std::vector<ai::Passage> passages,
                              ai::ChatOptions options) {
  return [endpoint = std::move(endpoint), question = std::move(question), passages = std::move(passages),
          options](const http::EventWriter& write) {
    bool clientGone = false;
    auto relayed = ai::relayChatAnswer(endpoint, question, passages, options, [&](std::string_view text) {
      clientGone = !write(http::eventText(completionChunk(endpoint.model, text)));
      return !clientGone;
    });
    if (clientGone) return;
    if (!relayed) {
      spdlog::warn("the AI endpoint did not answer: {}", fetch::describe(relayed.error()));
      (void)write(failureEvent());
      return;
    }
    (void)write(http::eventText("[DONE]"));
  };
}

bool hasText(const std::vector<ai::TextBlock>& blocks) {
  for (const auto& block : blocks) {
    if (block.text.find_first_not_of(" \t\r\n\f") != std::string::npos) return true;
  }
  return false;
}

// `max_tokens` and `temperature` of the asker's model options, for an endpoint's model.
ai::ChatOptions chatOptions(http::Params& params) {
  ai::ChatOptions options;
  options.maxTokens = params.integer("max_tokens", 1, kMaxTokens);
  if (auto text = params.text("temperature", 20)) {
    char* end = nullptr;
    const double value = std::strtod(text->c_str(), &end);
    if (text->empty() || *end != '\0' || !(value >= 0 && value <= 2)) {
      params.reject("temperature must be a number from 0 to 2");
    } else {
      options.temperature = value;
    }
  }
  return options;
}

bool isWebAddress(const std::string& address) {
  return address.starts_with("http://") || address.starts_with("https://");
}

}  // namespace

void registerAsk(http::Router& router, Backend& backend) {
  router.post("/ai/ask", Access::Session, [&backend](Call& call) -> Outcome {
    const auto question = call.params.required("question", kMaxQuestionChars);
    const auto cardId = call.params.id("collectId");
    const auto context = call.params.text("context", kMaxContextChars);
    const auto options = chatOptions(call.params);
    if (!cardId && !context) call.params.reject("collectId or context is required");
    if (auto f = call.params.failure()) return std::unexpected(*f);

    std::vector<ai::TextBlock> blocks;
    if (cardId) {
      auto card = store::getCard(backend.db, call.session.userId, *cardId);
      if (!card) return fail(Code::NotFound, "Card not found");
      blocks = ai::articleBlocks(card->content);
    } else {
      blocks.push_back({"P", 0, *context, 0});
    }
    if (!hasText(blocks)) return fail(Code::ContentTooShort, "Short content. Failed to process");

    auto configured = store::aiEndpoint(backend.db, call.session.userId);
    const auto limit = configured ? kEndpointPassages : ai::kAnswerPassages;
    auto passages = ai::rankPassages(blocks, question, limit);
    // A request that names no word of the text ("Explain", "Summarize") is about the text itself.
    if (passages.empty()) passages = ai::leadingPassages(blocks, limit);
    if (passages.empty()) return fail(Code::ContentTooShort, "Short content. Failed to process");
    if (!configured) return http::okStream(streamPieces(ai::localAnswer(passages)));

    ai::ChatEndpoint endpoint{configured->address, configured->model, {}, backend.fetchScope};
    if (!configured->sealedKey.empty()) {
      auto key = backend.sealer.open(configured->sealedKey);
      if (!key) return fail(Code::AiEndpointFailed, std::string(kEndpointFailed));
      endpoint.apiKey = std::move(*key);
    }
    return http::okStream(streamRelay(std::move(endpoint), question, std::move(passages), options));
  });

  // The key is never sent back; `hasKey` tells whether one is stored.
  router.get("/settings/ai/endpoint", Access::Session, [&backend](Call& call) -> Outcome {
    auto endpoint = store::aiEndpoint(backend.db, call.session.userId);
    if (!endpoint) return ok(nullptr);
    return ok({{"address", endpoint->address}, {"model", endpoint->model}, {"hasKey", !endpoint->sealedKey.empty()}});
  });

  // An empty address removes the endpoint; an absent key keeps the stored one.
  router.post("/settings/ai/endpoint/update", Access::Session, [&backend](Call& call) -> Outcome {
    auto& p = call.params;
    const auto address = p.text("address", kMaxAddressChars).value_or("");
    const auto model = p.text("model", kMaxModelChars).value_or("");
    const auto key = p.text("apiKey", kMaxKeyChars);
    if (!address.empty() && !isWebAddress(address)) p.reject("address must be an http(s) address");
    if (!address.empty() && model.empty()) p.reject("model is required");
    if (auto f = p.failure()) return std::unexpected(*f);
    if (address.empty()) {
      store::removeAiEndpoint(backend.db, call.session.userId);
      return ok();
    }
    std::string sealed;
    if (key) {
      if (!key->empty()) sealed = backend.sealer.seal(*key);
    } else if (auto stored = store::aiEndpoint(backend.db, call.session.userId)) {
      sealed = stored->sealedKey;
    }
    store::setAiEndpoint(backend.db, call.session.userId, {address, model, sealed}, store::nowMs());
    return ok();
  });
}

}  // namespace vantu::api
