// Questions to a user's own OpenAI-compatible endpoint: the question goes with the card's
// passages that match it best, and the endpoint's streamed answer is handed on piece by piece.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ai/passages.h"
#include "fetch/web_fetch.h"

namespace vantu::ai {

struct ChatEndpoint {
  std::string address;  // the API base; "/chat/completions" is added
  std::string model;
  std::string apiKey;  // empty: no Authorization header
  fetch::AddressScope scope = fetch::AddressScope::PublicOnly;
};

// Sampling choices the asker may make; the endpoint's defaults otherwise.
struct ChatOptions {
  std::optional<std::int64_t> maxTokens;
  std::optional<double> temperature;
};

// The request body: the passages as numbered context and the question, streamed.
[[nodiscard]] std::string chatRequestBody(const std::string& model, std::string_view question,
                                          const std::vector<Passage>& passages, const ChatOptions& options);

// Asks the endpoint and calls `onText` with each piece of answer text as it arrives; false from
// `onText` abandons the answer. Ends when the endpoint's stream ends.
[[nodiscard]] std::expected<void, fetch::FetchError> relayChatAnswer(
    const ChatEndpoint& endpoint, std::string_view question, const std::vector<Passage>& passages,
    const ChatOptions& options, const std::function<bool(std::string_view text)>& onText);

}  // namespace vantu::ai
