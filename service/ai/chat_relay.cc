/*
 * Sends a question and its passages to an OpenAI-compatible chat endpoint and relays the streamed
 * answer. chatRequestBody builds a streaming JSON request with the passages numbered as context.
 * relayChatAnswer posts it through fetchUrl with an onBody callback. That callback feeds each
 * arriving piece to EventData, which splits the server-sent events. textOf pulls the answer text
 * out of each event's JSON and hands it to onText. A "[DONE]" event sets done and cancels the
 * transfer, and that Cancelled error is then reported as success.
 */
#include "ai/chat_relay.h"

#include <nlohmann/json.hpp>

namespace vantu::ai {
namespace {

using nlohmann::json;

constexpr long kAnswerTimeoutSeconds = 180;
// 4 << 20 bytes, a 4 MiB cap on the streamed response.
constexpr std::size_t kMaxAnswerBytes = 4 << 20;

constexpr const char* kInstructions =
    "Answer the question using only the numbered passages of the user's document. Cite the passages you use "
    "as [n]. If the passages do not answer the question, say so.";

// Collects the data of each server-sent event of a stream that may arrive in any pieces.
class EventData {
 public:
  // Feeds a piece; calls `onEvent` with each complete event's data. False stops.
  bool feed(std::string_view piece, const std::function<bool(const std::string&)>& onEvent) {
    // pending_ carries an incomplete last line over to the next piece.
    pending_.append(piece);
    std::size_t start = 0;
    for (std::size_t end; (end = pending_.find('\n', start)) != std::string::npos; start = end + 1) {
      std::string_view line(pending_.data() + start, end - start);
      // Accepts both LF and CRLF line ends.
      if (line.ends_with('\r')) line.remove_suffix(1);
      // A blank line ends an event. Events that had no data line produce no call.
      if (line.empty()) {
        // A false result returns at once, before the consumed lines are erased from pending_.
        if (hasData_ && !onEvent(data_)) return false;
        data_.clear();
        hasData_ = false;
      } else if (line.starts_with("data:")) {
        line.remove_prefix(5);
        if (line.starts_with(' ')) line.remove_prefix(1);
        if (hasData_) data_ += '\n';
        data_.append(line);
        hasData_ = true;
      }
    }
    // Keeps only the unfinished tail after the last newline.
    pending_.erase(0, start);
    return true;
  }

 private:
  std::string pending_;
  std::string data_;
  bool hasData_ = false;
};

// The answer text of one completion chunk: chat deltas, or the text of older completions.
std::string textOf(const json& chunk) {
  std::string text;
  // Malformed JSON reaches here as a discarded value, which is not an object, so it yields empty
  // text.
  if (!chunk.is_object() || !chunk.contains("choices") || !chunk["choices"].is_array()) return text;
  for (const auto& choice : chunk["choices"]) {
    if (!choice.is_object()) continue;
    // Each choice contributes its delta content if it has a delta object, else its text. The text
    // of all choices is concatenated.
    if (choice.contains("delta") && choice["delta"].is_object()) {
      const auto& content = choice["delta"].value("content", json());
      if (content.is_string()) text += content.get<std::string>();
    } else if (choice.contains("text") && choice["text"].is_string()) {
      text += choice["text"].get<std::string>();
    }
  }
  return text;
}

}  // namespace

std::string chatRequestBody(const std::string& model, std::string_view question, const std::vector<Passage>& passages,
                            const ChatOptions& options) {
  std::string context;
  for (std::size_t i = 0; i < passages.size(); ++i) {
    // Numbering is 1-based to match the [n] citations asked for, e.g. "[1] First passage.\n".
    context += "[" + std::to_string(i + 1) + "] " + passages[i].text + "\n";
  }
  json body = {
      {"model", model},
      {"stream", true},
      {"messages", json::array({{{"role", "system"}, {"content", kInstructions}},
                                {{"role", "user"},
                                 {"content", "Passages:\n" + context + "\nQuestion: " + std::string(question)}}})}};
  if (options.maxTokens) body["max_tokens"] = *options.maxTokens;
  if (options.temperature) body["temperature"] = *options.temperature;
  // Invalid UTF-8 in the passages or question is replaced rather than making dump throw.
  return body.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::expected<void, fetch::FetchError> relayChatAnswer(const ChatEndpoint& endpoint, std::string_view question,
                                                       const std::vector<Passage>& passages, const ChatOptions& options,
                                                       const std::function<bool(std::string_view text)>& onText) {
  fetch::FetchRequest request;
  std::string base = endpoint.address;
  while (base.ends_with('/')) base.pop_back();
  request.url = base + "/chat/completions";
  request.scope = endpoint.scope;
  request.timeoutSeconds = kAnswerTimeoutSeconds;
  request.maxBytes = kMaxAnswerBytes;
  request.maxRedirects = 0;  // a redirected POST would arrive elsewhere as a GET
  request.postBody = chatRequestBody(endpoint.model, question, passages, options);
  request.headers = {"Content-Type: application/json", "Accept: text/event-stream"};
  if (!endpoint.apiKey.empty()) request.headers.push_back("Authorization: Bearer " + endpoint.apiKey);
  EventData events;
  bool done = false;
  request.onBody = [&](std::string_view piece) {
    return events.feed(piece, [&](const std::string& data) {
      if (data == "[DONE]") {
        done = true;
        return false;
      }
      // Parsing does not throw; data that is not JSON yields empty text.
      const auto text = textOf(json::parse(data, nullptr, false));
      // Empty text is skipped without calling onText. A false from onText stops the transfer.
      return text.empty() || onText(text);
    });
  };
  auto result = fetch::fetchUrl(request);
  // The end marker stops the transfer on purpose; anything after it is not read.
  if (!result && !(done && result.error() == fetch::FetchError::Cancelled)) return std::unexpected(result.error());
  return {};
}

}  // namespace vantu::ai
