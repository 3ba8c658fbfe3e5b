// The service's own small pages (consent, authorisation, hand-over, shares): one look, no framing,
// no caching, no referrer, scripts only with the given nonce and images only from the service
// itself when asked for.
#pragma once

#include <string>

namespace httplib {
struct Response;
}

namespace vantu::http {

void sendHtmlPage(httplib::Response& res, int status, const std::string& title, const std::string& body,
                  const std::string& scriptNonce = "", bool ownImages = false);

}  // namespace vantu::http
