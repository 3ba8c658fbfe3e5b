// Downloads a web image for use as a cover: http and https only, connections
// only to public addresses (checked on the address actually connected to, after
// name resolution and on every redirect), a size cap and an image Content-Type.
#pragma once

#include <sys/socket.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace vantu::fetch {

struct RemoteImage {
  std::string bytes;
  std::string mime;
};

struct ImageLimits {
  long timeoutSeconds = 15;
  std::size_t maxBytes = 10 << 20;
};

// Decides whether a connection to an address may be made.
using AddressPolicy = std::function<bool(const sockaddr* address)>;

// Loopback, private, link-local, shared, multicast and reserved ranges are not public.
[[nodiscard]] bool isPublicAddress(const sockaddr* address);

[[nodiscard]] std::optional<RemoteImage> fetchImage(const std::string& url, const ImageLimits& limits,
                                                    const AddressPolicy& allowed = isPublicAddress);

}  // namespace vantu::fetch
