// Calls to the JSON web APIs of Notion and Readwise: the reply's status and JSON, or the text a
// user sees for a failure. A rate limit (429) is waited out when the caller may wait.
#pragma once

#include <chrono>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vantu::sync {

using nlohmann::json;

// Waits the given time; false when the service began stopping meanwhile.
using Wait = std::function<bool(std::chrono::milliseconds)>;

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

class WebApi {
 public:
  // `service` names it in the texts users see; `address` is its scheme, host and port.
  WebApi(std::string service, std::string address);

  // Any reply but a rate limit that could not be waited out; without `wait`, none is.
  [[nodiscard]] std::expected<ApiReply, std::string> call(const ApiCall& call, const Wait* wait = nullptr) const;
  // What a user reads for a reply that is not a success.
  [[nodiscard]] std::string failure(const ApiReply& reply) const;

 private:
  std::string service_;
  std::string address_;
};

}  // namespace vantu::sync
