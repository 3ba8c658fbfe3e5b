#pragma once
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "assets/asset_table.h"

namespace vantu::shell {

enum class AssetError { NotFound, Corrupt };

struct Asset {
  std::string path;  // the table path that answered, after fallbacks
  std::string mimeType;
  std::vector<unsigned char> body;
};

// Finds the asset for a request path: the path itself, then path + ".html", then "/index.html",
// so client-side routes such as "/inbox" load the interface. A missing file (a last segment with
// an extension) is NotFound. Misses are logged.
[[nodiscard]] std::expected<Asset, AssetError> loadAsset(const AssetTable& table, std::string_view requestPath);

// MIME type by file extension; unknown extensions are served as octet streams.
[[nodiscard]] std::string_view mimeTypeFor(std::string_view path);

}  // namespace vantu::shell
