// The service's own small pages (consent, authorisation, hand-over): one look, no framing, no
// caching, and scripts only with the given nonce.
#pragma once

#include <string>

namespace httplib {
struct Response;
}

namespace vantu::http {

void sendHtmlPage(httplib::Response& res, int status, const std::string& title, const std::string& body,
                  const std::string& scriptNonce = "");

}  // namespace vantu::http
