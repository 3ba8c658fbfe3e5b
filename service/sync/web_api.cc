/*
 * Wraps fetchUrl for the Notion and Readwise APIs. call builds a request from an ApiCall, sends
 * JSON and returns any status with its body parsed, retrying only 429 and 503 replies. Transport
 * failures, timeouts, cancellation and rate limits that cannot be waited out become user-facing
 * texts that name the service. failure turns a reply that is not a success into such a text.
 */
#include "sync/web_api.h"

#include <algorithm>
#include <chrono>

#include "fetch/web_fetch.h"

namespace vantu::sync {
namespace {

constexpr int kRateLimitWaits = 3;
constexpr long kDefaultRetrySeconds = 2;
constexpr long kLongestRetrySeconds = 60;
constexpr long kTimeoutSeconds = 30;
// 8 << 20 is 8 MiB, the largest reply read.
constexpr std::size_t kMaxReplyBytes = 8 << 20;
constexpr const char* kInterrupted = "The sync was interrupted; please try again.";

}  // namespace

std::string stringField(const json& object, const char* field) {
  return object.is_object() && object.contains(field) && object[field].is_string() ? object[field].get<std::string>()
                                                                                   : std::string();
}

// Trailing slashes are stripped so that an address ending in "/" joined to a path starting with
// "/" does not form "//".
WebApi::WebApi(std::string service, std::string address) : service_(std::move(service)), address_(std::move(address)) {
  while (address_.ends_with('/')) address_.pop_back();
}

std::expected<ApiReply, std::string> WebApi::call(const ApiCall& call, work::WorkQueue* queue) const {
  fetch::FetchRequest request;
  request.url = address_ + call.path;
  // The address is the deployment's own setting, not a user's.
  request.scope = fetch::AddressScope::Any;
  request.timeoutSeconds = kTimeoutSeconds;
  request.maxBytes = kMaxReplyBytes;
  request.maxRedirects = 0;  // the authorisation must not follow a redirect elsewhere
  request.anyStatus = true;
  request.method = call.method;
  if (queue) request.cancelled = [queue] { return queue->stopping(); };
  request.headers = call.headers;
  request.headers.emplace_back("Accept: application/json");
  if (call.body) {
    // Invalid UTF-8 in the body is replaced instead of making dump throw.
    request.postBody = call.body->dump(-1, ' ', false, json::error_handler_t::replace);
    request.headers.emplace_back("Content-Type: application/json");
  }
  for (int attempt = 0;; ++attempt) {
    auto response = fetch::fetchUrl(request);
    if (!response) {
      if (response.error() == fetch::FetchError::TimedOut) {
        return std::unexpected(service_ + " did not answer in time.");
      }
      if (response.error() == fetch::FetchError::Cancelled) return std::unexpected(kInterrupted);
      return std::unexpected(service_ + " cannot be reached; please try again later.");
    }
    const bool limited = response->status == 429 || response->status == 503;
    if (!limited) {
      json body = json::parse(response->body, nullptr, false);
      // A body that fails to parse becomes JSON null, because parsing runs without exceptions.
      return ApiReply{response->status, body.is_discarded() ? json(nullptr) : std::move(body)};
    }
    // Without a queue a rate limit fails at once; with one, attempts 0 to 2 wait, so at most four
    // requests are made before the busy text is returned.
    if (!queue || attempt == kRateLimitWaits) {
      return std::unexpected(service_ + " is busy; please try again in a moment.");
    }
    const long seconds = response->retryAfterSeconds > 0 ? response->retryAfterSeconds : kDefaultRetrySeconds;
    // Retry-After is used when it is positive, otherwise 2 seconds, and either is capped at 60; a
    // sleep interrupted by the queue stopping ends the call.
    if (!queue->sleepFor(std::chrono::seconds(std::min(seconds, kLongestRetrySeconds)))) {
      return std::unexpected(kInterrupted);
    }
  }
}

std::string WebApi::failure(const ApiReply& reply) const {
  if (reply.status == 401 || reply.status == 403) {
    return service_ + " no longer accepts this connection; please connect it again.";
  }
  // Notion explains in "message", Readwise in "detail".
  std::string detail = stringField(reply.body, "message");
  if (detail.empty()) detail = stringField(reply.body, "detail");
  // For example, a 400 reply whose body has message "bad" reads "Notion refused the request (400):
  // bad".
  return service_ + " refused the request (" + std::to_string(reply.status) + ")" +
         (detail.empty() ? "." : ": " + detail);
}

}  // namespace vantu::sync
