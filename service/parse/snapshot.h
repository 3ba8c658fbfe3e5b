// A single-file copy of a fetched page: scripts, frames and event handlers
// removed, stylesheets and images inlined (each and all together size-capped),
// every other address made absolute.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantu::parse {

struct Resource {
  std::string bytes;
  std::string mime;
};

// Fetches a stylesheet or image for inlining; nullopt when it cannot.
using ResourceLoader = std::function<std::optional<Resource>(const std::string& url)>;

struct SnapshotLimits {
  std::size_t maxResourceBytes = 2 << 20;
  std::size_t maxInlinedBytes = 16 << 20;
  int maxResources = 150;
};

// `html` is the page as UTF-8; `url` its address after redirects.
[[nodiscard]] std::string buildSnapshot(std::string_view html, const std::string& url, const ResourceLoader& load,
                                        const SnapshotLimits& limits = {});

}  // namespace vantu::parse
