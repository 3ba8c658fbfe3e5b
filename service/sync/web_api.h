// Calls to the JSON web APIs of Notion and Readwise: the reply's status and JSON, or the text a
// user sees for a failure. A rate limit (429) is waited out when the caller may wait.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "work/work_queue.h"

namespace vantu::sync {

using nlohmann::json;

struct ApiCall {
  std::string method = "GET";
  std::string path;  // after the API's address
  std::optional<json> body;
  std::vector<std::string> headers;  // "Name: value": the authorisation and the API's own
};

struct ApiReply {
  long status = 0;
  json body;  // null when empty or not JSON
  [[nodiscard]] bool ok() const { return status >= 200 && status < 300; }
};

// A text field of a reply's object; empty when it is absent or not text.
[[nodiscard]] std::string stringField(const json& object, const char* field);

class WebApi {
 public:
  // `service` names it in the texts users see; `address` is its scheme, host and port.
  WebApi(std::string service, std::string address);

  // Any reply but a rate limit that could not be waited out. A call from a job of `queue` waits
  // out rate limits and ends when the queue stops; a call from a request waits for nothing.
  [[nodiscard]] std::expected<ApiReply, std::string> call(const ApiCall& call, work::WorkQueue* queue = nullptr) const;
  // What a user reads for a reply that is not a success.
  [[nodiscard]] std::string failure(const ApiReply& reply) const;

 private:
  std::string service_;
  std::string address_;
};

}  // namespace vantu::sync
