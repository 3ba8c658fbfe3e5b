/*
 * Builds a cover-image request for the shared web fetch and returns the bytes with their MIME
 * type, or nothing on any failure.
 */
#include "fetch/remote_image.h"

namespace vantu::fetch {

std::optional<RemoteImage> fetchImage(const std::string& url, const ImageLimits& limits, AddressScope scope) {
  FetchRequest request;
  request.url = url;
  request.scope = scope;
  request.timeoutSeconds = limits.timeoutSeconds;
  request.maxBytes = limits.maxBytes;
  request.userAgent = "Vantu/1 (cover fetch)";
  request.acceptType = [](std::string_view mime) { return mime.starts_with("image/"); };
  auto response = fetchUrl(request);
  // An empty 2xx body also counts as no image.
  if (!response || response->body.empty()) return std::nullopt;
  return RemoteImage{std::move(response->body), std::move(response->mime)};
}

}  // namespace vantu::fetch
