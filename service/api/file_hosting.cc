// Serves stored files by key: public-bucket files to anyone, private ones only
// to their owner (session from the Authorization header or the "token" cookie,
// or a short-lived presigned address the owner asked for).
// Keys are looked up in the file table; no path is ever built from one.
// Thumbnail and resize requests get the original image.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

#include <curl/curl.h>

#include <httplib.h>
#include <spdlog/spdlog.h>

#include "api/file_services.h"
#include "fetch/page_worker.h"
#include "http/server.h"
#include "http/url_text.h"
#include "store/files.h"

namespace vantu::api {
namespace {

constexpr std::size_t kChunkBytes = 256 << 10;
constexpr std::size_t kMaxKeyBytes = 1024;
constexpr const char* kSnapshotPolicy =
    "sandbox; default-src 'none'; img-src data:; style-src 'unsafe-inline' data:; font-src data:; media-src data:";

void notFound(httplib::Response& res) {
  res.status = 404;
  res.set_content("Not found", "text/plain");
}

std::string cookieToken(const std::string& header) {
  std::string_view rest = header;
  while (!rest.empty()) {
    const auto end = rest.find(';');
    std::string_view pair = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    while (pair.starts_with(' ')) pair.remove_prefix(1);
    if (pair.starts_with("token=")) return http::decodeUrl(std::string(pair.substr(6)), false);
  }
  return "";
}

bool ownerAsks(const httplib::Request& req, Backend& backend, std::int64_t owner) {
  const auto authenticate = authenticator(backend);
  for (const std::string& token :
       {req.get_header_value("Authorization"), cookieToken(req.get_header_value("Cookie"))}) {
    if (token.empty()) continue;
    auto session = authenticate(token);
    if (session && session->userId == owner) return true;
  }
  return false;
}

// attachment; filename="<ASCII stand-in>"; filename*=UTF-8''<percent-encoded>
std::string attachment(const std::string& name) {
  std::string ascii, encoded;
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (unsigned char c : name) {
    ascii += (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') ? static_cast<char>(c) : '_';
    if (std::isalnum(c) != 0 || c == '.' || c == '-' || c == '_' || c == '~') {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 0xF];
    }
  }
  return "attachment; filename=\"" + ascii + "\"; filename*=UTF-8''" + encoded;
}

void serve(const httplib::Request& req, httplib::Response& res, Backend& backend, FileServices& files,
           const std::string& key) {
  if (key.empty() || key.size() > kMaxKeyBytes) return notFound(res);
  auto file = store::findFile(backend.db, key);
  const bool isPublic = file && file->bucket == "public";
  const bool presigned = file && !isPublic &&
                         files::presignedGetAllows(files.signer, key, req.get_param_value("expires"),
                                                   req.get_param_value("signature"), nowSeconds());
  if (!file || (!isPublic && !presigned && !ownerAsks(req, backend, file->userId))) return notFound(res);
  const std::string etag = "\"" + file->blobHash + "\"";
  // Keys are written once, so their bytes never change; a presigned address is kept no longer than it works.
  res.set_header("Cache-Control", isPublic    ? "public, max-age=31536000, immutable"
                                  : presigned ? "private, max-age=" + std::to_string(files::kReadLifetimeS)
                                              : "private, max-age=86400");
  res.set_header("ETag", etag);
  res.set_header("X-Content-Type-Options", "nosniff");
  // An uploaded page or SVG must not run as the service's own origin. A snapshot
  // holds everything it shows, so it may load nothing from anywhere either.
  res.set_header("Content-Security-Policy", file->kind == fetch::kSnapshotFileKind ? kSnapshotPolicy : "sandbox");
  res.set_header("Accept-Ranges", "bytes");
  if (req.has_param("attname")) res.set_header("Content-Disposition", attachment(req.get_param_value("attname")));
  if (req.get_header_value("If-None-Match") == etag) {
    res.status = 304;
    return;
  }
  std::shared_ptr<std::FILE> in(std::fopen(files.blobs.pathOf(file->blobHash).c_str(), "rb"), [](std::FILE* f) {
    if (f) std::fclose(f);
  });
  if (!in) {
    spdlog::error("the blob of a stored file is missing");
    return notFound(res);
  }
  res.set_content_provider(static_cast<std::size_t>(file->size), file->mime,
                           [in](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                             std::string buffer(std::min(length, kChunkBytes), '\0');
                             if (std::fseek(in.get(), static_cast<long>(offset), SEEK_SET) != 0) return false;
                             const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in.get());
                             return n > 0 && sink.write(buffer.data(), n);
                           });
}

// "/files/resize/<Base64 of {key, bucket, edits}>": the original, whatever the edits.
std::string resizedKey(const std::string& encoded) {
  auto text = files::fromBase64(encoded, false);
  if (!text) return "";
  const auto edit = nlohmann::json::parse(*text, nullptr, false);
  if (!edit.is_object() || !edit.contains("key") || !edit["key"].is_string()) return "";
  return edit["key"];
}

// A string from libcurl's URL API, freed when it goes out of scope.
std::string urlPart(CURLU* url, CURLUPart part, unsigned flags = 0) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, flags) != CURLUE_OK || !text) return "";
  std::string out(text);
  curl_free(text);
  return out;
}

bool sameHost(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

std::optional<std::string> hostedFileKey(const std::string& address, std::string_view ownHost) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
  if (!url || address.size() > kMaxKeyBytes + 256 ||
      curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) {
    return std::nullopt;
  }
  const std::string scheme = urlPart(url.get(), CURLUPART_SCHEME);
  if (scheme != "http" && scheme != "https") return std::nullopt;
  std::string host = urlPart(url.get(), CURLUPART_HOST);
  if (const std::string port = urlPart(url.get(), CURLUPART_PORT); !port.empty()) host += ":" + port;
  if (ownHost.empty() || !sameHost(host, ownHost)) return std::nullopt;
  // Decoded as the file host's own routes decode it; the thumbnail or download query is ignored.
  const std::string path = urlPart(url.get(), CURLUPART_PATH, CURLU_URLDECODE);
  for (std::string_view prefix : {"/files/image/", "/files/resource/", "/files/file/"}) {
    if (path.starts_with(prefix) && path.size() > prefix.size()) return path.substr(prefix.size());
  }
  return std::nullopt;
}

void registerFileHosting(http::Server& server, Backend& backend, FileServices& files) {
  server.onGet(R"(/files/(?:image|resource|file)/(.+))",
               [&backend, &files](const httplib::Request& req, httplib::Response& res) {
                 serve(req, res, backend, files, req.matches[1].str());
               });
  server.onGet(R"(/files/resize/(.+))", [&backend, &files](const httplib::Request& req, httplib::Response& res) {
    serve(req, res, backend, files, resizedKey(req.matches[1].str()));
  });
}

}  // namespace vantu::api
