#pragma once
#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <vector>

namespace vantu::shell {

struct DownloadRequest {
  std::string url;
  std::string accept;
  std::uint64_t maxBytes = 0;
  // Called per received chunk with its length and the announced total (0 when unknown).
  std::function<void(std::uint64_t chunk, std::uint64_t total)> progress;
};

// GETs an update address: https, or http on the loopback interface (a local update service).
// A non-success status fails with "Download request failed with status: N".
[[nodiscard]] std::expected<std::vector<unsigned char>, std::string> download(const DownloadRequest& request);

}  // namespace vantu::shell
