#include "http/envelope.h"

namespace vantu::http {
namespace {

std::string text(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace

// Written field by field, names in the sorted order a whole object would give them,
// so a long list in `data` is serialised where it lies instead of copied first.
std::string envelope(const Outcome& outcome) {
  const int code = outcome ? static_cast<int>(Code::Ok) : static_cast<int>(outcome.error().code);
  std::string out = "{\"code\":" + std::to_string(code) + ",\"data\":";
  out += outcome ? text(outcome->data) : "null";
  out += ",\"message\":";
  out += text(outcome ? outcome->message : outcome.error().message);
  if (outcome && outcome->paging) {
    out += ",\"pageCount\":" + std::to_string(outcome->paging->pageCount);
    out += ",\"totalCounts\":" + std::to_string(outcome->paging->totalCounts);
  }
  out += "}";
  return out;
}

}  // namespace vantu::http
