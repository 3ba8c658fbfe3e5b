// Downloads a web image for use as a cover, through the service's one web
// fetch (its address policy included), with a size cap and an image Content-Type.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "fetch/web_fetch.h"

namespace vantu::fetch {

struct RemoteImage {
  std::string bytes;
  std::string mime;
};

struct ImageLimits {
  long timeoutSeconds = 15;
  std::size_t maxBytes = 10 << 20;
};

[[nodiscard]] std::optional<RemoteImage> fetchImage(const std::string& url, const ImageLimits& limits,
                                                    AddressScope scope = AddressScope::PublicOnly);

}  // namespace vantu::fetch
