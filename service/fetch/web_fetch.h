// The one way the service downloads from the web: http and https only, a
// redirect cap, time and size limits, and an address policy checked on the
// address actually connected to (after name resolution, on every redirect).
#pragma once

#include <sys/socket.h>

#include <cstddef>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantu::fetch {

// Which hosts a fetch may connect to. A server deployment refuses internal
// addresses (its own network); the desktop's embedded service allows them,
// since its user may save an intranet page.
enum class AddressScope { PublicOnly, Any };

// Loopback, private, link-local, shared, multicast and reserved ranges are not public.
[[nodiscard]] bool isPublicAddress(const sockaddr* address);

struct FetchRequest {
  std::string url;
  AddressScope scope = AddressScope::PublicOnly;
  long timeoutSeconds = 20;
  std::size_t maxBytes = 10 << 20;
  long maxRedirects = 5;
  std::string userAgent = "Vantu/1";
  // Asked with the final response's Content-Type before its body is read; false refuses the body.
  std::function<bool(std::string_view mime)> acceptType;
  // Asked while the transfer runs; true abandons it (the service is stopping).
  std::function<bool()> cancelled;
  // A POST of this body instead of a GET, with these further "Name: value" headers.
  std::optional<std::string> postBody;
  std::vector<std::string> headers;
  // Another method ("PATCH", "DELETE"), with postBody when it sends one.
  std::string method;
  // Every status's reply is returned, not only a 2xx one: a web API's errors are read.
  bool anyStatus = false;
  // Receives a 2xx body as it arrives instead of keeping it; false abandons the transfer.
  std::function<bool(std::string_view chunk)> onBody;
};

struct FetchResponse {
  long status = 0;
  std::string mime;         // lower case, without parameters
  std::string contentType;  // as sent
  std::string finalUrl;     // after redirects
  std::string body;
  long retryAfterSeconds = 0;  // a 429 or 503's Retry-After, when it sent one
};

enum class FetchError {
  BadAddress,      // not http(s), or unparsable
  AddressRefused,  // resolves to an address outside the scope
  Unreachable,     // name, connection or TLS failure
  TimedOut,
  TooLarge,
  TooManyRedirects,
  HttpStatus,  // the server answered other than 2xx
  WrongType,   // acceptType refused the Content-Type
  Cancelled,
};

[[nodiscard]] std::string_view describe(FetchError error);

[[nodiscard]] std::expected<FetchResponse, FetchError> fetchUrl(const FetchRequest& request);

}  // namespace vantu::fetch
