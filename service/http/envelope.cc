#include "http/envelope.h"

namespace vantu::http {

std::string envelope(const Outcome& outcome) {
  json body;
  if (outcome) {
    body = {{"code", static_cast<int>(Code::Ok)}, {"message", outcome->message}, {"data", outcome->data}};
    if (outcome->paging) {
      body["totalCounts"] = outcome->paging->totalCounts;
      body["pageCount"] = outcome->paging->pageCount;
    }
  } else {
    body = {{"code", static_cast<int>(outcome.error().code)}, {"message", outcome.error().message}, {"data", nullptr}};
  }
  return body.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace vantu::http
