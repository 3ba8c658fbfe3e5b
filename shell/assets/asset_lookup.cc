/*
 * Serves embedded interface files by request path. It looks each path up by binary search in a
 * table sorted by path, with fallbacks so that client-side routes reach an HTML page. It inflates
 * the Brotli body into a buffer of the recorded original size and picks a MIME type from the
 * extension. Lookups only read the table, so one table can serve every request.
 */
#include "assets/asset_lookup.h"

#include <brotli/decode.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace vantu::shell {
namespace {

// Binary search that depends on records being sorted by path; a lower bound that is not an exact
// match counts as a miss and returns null.
const AssetRecord* find(const AssetTable& table, std::string_view path) {
  auto it = std::lower_bound(table.records.begin(), table.records.end(), path,
                             [](const AssetRecord& r, std::string_view p) { return r.path < p; });
  if (it == table.records.end() || it->path != path) return nullptr;
  return &*it;
}

// The buffer is sized from originalSize and Brotli reports how much it wrote; a failed decode or
// any other length is treated as Corrupt.
std::expected<std::vector<unsigned char>, AssetError> decompress(const AssetTable& table, const AssetRecord& r) {
  std::vector<unsigned char> out(r.originalSize);
  size_t decoded = out.size();
  auto status = BrotliDecoderDecompress(r.compressedSize, table.blob + r.offset, &decoded, out.data());
  if (status != BROTLI_DECODER_RESULT_SUCCESS || decoded != r.originalSize) {
    spdlog::error("Asset {} could not be decompressed", r.path);
    return std::unexpected(AssetError::Corrupt);
  }
  return out;
}

// A request for a file (its last segment has an extension) never falls back to a page.
bool namesFile(std::string_view path) {
  // When there is no slash, rfind gives npos and npos + 1 wraps to 0, so the whole path is
  // checked. For "/v1.2/inbox" the last segment is "inbox", which has no dot, so the path may fall
  // back to a page.
  auto last = path.substr(path.rfind('/') + 1);
  return last.find('.') != std::string_view::npos;
}

}  // namespace

std::expected<Asset, AssetError> loadAsset(const AssetTable& table, std::string_view requestPath) {
  // An empty request becomes "/", which then becomes "/index.html"; "/docs/" becomes
  // "/docs/index.html".
  std::string path(requestPath.empty() ? "/" : requestPath);
  if (path.ends_with('/')) path += "index.html";  // a folder address means its index page
  const AssetRecord* record = find(table, path);
  if (!record) {
    spdlog::info("Asset not found: {}", path);
    // "/app.js" stops here as NotFound, while "/inbox" goes on to try "/inbox.html" and then
    // "/index.html".
    if (namesFile(path)) return std::unexpected(AssetError::NotFound);
    record = find(table, path + ".html");
  }
  // Reached only for extensionless paths, so any unknown route loads the interface's root page.
  if (!record) record = find(table, "/index.html");
  if (!record) return std::unexpected(AssetError::NotFound);

  auto body = decompress(table, *record);
  if (!body) return std::unexpected(body.error());
  return Asset{std::string(record->path), std::string(mimeTypeFor(record->path)), std::move(*body)};
}

std::string_view mimeTypeFor(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 23> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".map", "application/json"},
      {".txt", "text/plain; charset=utf-8"},
      {".xml", "application/xml"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
      {".ttf", "font/ttf"},
      {".otf", "font/otf"},
      {".mp4", "video/mp4"},
      {".webm", "video/webm"},
      {".wasm", "application/wasm"},
  }};
  // A dot that comes before the last slash is in a folder name, so "/v1.2/inbox" has no extension.
  auto slash = path.rfind('/');
  auto dot = path.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return "application/octet-stream";
  // The extension keeps its dot and is lowercased, so "/A.PNG" matches ".png"; a trailing "."
  // gives "." and becomes an octet stream.
  std::string ext(path.substr(dot));
  std::ranges::transform(ext, ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& [e, type] : kTypes)
    if (e == ext) return type;
  return "application/octet-stream";
}

}  // namespace vantu::shell
