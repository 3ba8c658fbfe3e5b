// Upload addresses: Qiniu-style upload tokens, presigned PUT addresses, and
// taking a web image over as a cover.
#include <httplib.h>
#include <spdlog/spdlog.h>

#include "api/file_services.h"
#include "fetch/remote_image.h"
#include "http/url_text.h"
#include "store/files.h"

namespace vantu::api {
namespace {

using http::Access;
using http::Call;
using http::Code;
using http::fail;
using http::ok;
using http::Outcome;

// Passed as the length limit to params.required for `fileName`.
constexpr std::size_t kFileNameLimit = 255;
constexpr std::size_t kAddressLimit = 4096;
// Upper bound for `type`, read with the lower bound 0 through params.integer.
constexpr std::int64_t kUploadKinds = 3;  // BookmarkFile 0 … ImportFile 3
constexpr int kCoverKind = 1;

struct UploadAsk {
  std::string fileName;
  int kind = 0;
};

// Both address kinds take the same `fileName` and `type`; `params.failure()` tells what was wrong.
UploadAsk readAsk(Call& call) {
  UploadAsk ask;
  ask.fileName = call.params.required("fileName", kFileNameLimit);
  // A rejection is only recorded, not returned; the caller's failure() check ends the call, so an
  // absent `type` cannot pass as kind 0 through the value_or below.
  if (!call.params.has("type")) call.params.reject("type is required");
  ask.kind = static_cast<int>(call.params.integer("type", 0, kUploadKinds).value_or(0));
  return ask;
}

Outcome qiniuToken(Call& call, FileServices& files) {
  const UploadAsk ask = readAsk(call);
  const bool bucketPrivate = call.params.flag("bucketPrivate").value_or(true);
  // Checked once after every read, so a rejection from readAsk or from the flag ends the call
  // before a storage key is made.
  if (auto failure = call.params.failure()) return std::unexpected(*failure);
  // The grant ties a fresh storage key from the file name to this user, bucket and kind, expiring
  // kGrantLifetimeS after now. The same key goes back to the client.
  const files::UploadGrant grant{call.session.userId, files::newStorageKey(ask.fileName),
                                 bucketPrivate ? files::Bucket::Private : files::Bucket::Public, ask.kind,
                                 nowSeconds() + files::kGrantLifetimeS};
  return ok({{"token", files::issueUploadToken(files.signer, grant)}, {"key", grant.key}});
}

Outcome presignedUrl(Call& call, FileServices& files) {
  const UploadAsk ask = readAsk(call);
  if (auto failure = call.params.failure()) return std::unexpected(*failure);
  const std::string host = call.request.get_header_value("Host");
  // The address is built from the request's own Host header, so a header that plainHost rejects
  // ends the call before anything is signed.
  if (!http::plainHost(host)) return fail(Code::BadRequest, "The request names no usable host");
  const files::UploadGrant grant{call.session.userId, files::newStorageKey(ask.fileName), files::Bucket::Private,
                                 ask.kind, nowSeconds() + files::kGrantLifetimeS};
  // The type comes from the file name and is passed into presignPut. It is also returned, so the
  // client can send the type the query was signed with.
  const std::string contentType = mimeFor(ask.fileName);
  const std::string url =
      "http://" + host + "/s3/upload/" + grant.key + "?" + files::presignPut(files.signer, grant, contentType);
  return ok({{"key", grant.key}, {"presignedUrl", url}, {"contentType", contentType}});
}

// Any failure answers success without a key: the client then loads the image itself.
Outcome remoteImageKey(Call& call, Backend& backend, FileServices& files) {
  const std::string encoded = call.params.required("url", kAddressLimit);
  if (auto failure = call.params.failure()) return std::unexpected(*failure);
  const std::string url = http::decodeUrl(encoded, false);
  auto image = fetch::fetchImage(url, {}, backend.fetchScope);
  if (!image) return ok(nlohmann::json::object());
  // The bytes reach the blob store before any row exists; recordUpload then records that blob
  // under the grant's key.
  auto blob = files.blobs.put(image->bytes);
  if (!blob) {
    spdlog::warn("cannot store a fetched cover: {}", blob.error());
    return ok(nlohmann::json::object());
  }
  const std::string extension = extensionFor(image->mime);
  // Example: an extension of "jpg" names the file "cover.jpg"; an empty extension leaves the plain
  // name "cover".
  const std::string name = extension.empty() ? "cover" : "cover." + extension;
  // This grant is never handed out as a token. It only carries user, key, public bucket and cover
  // kind into recordUpload, with 0 in the deadline field.
  const files::UploadGrant grant{call.session.userId, files::newStorageKey(name), files::Bucket::Public, kCoverKind, 0};
  auto recorded = recordUpload(backend, grant, *blob, name, image->mime);
  if (!recorded) return ok(nlohmann::json::object());
  return ok({{"key", grant.key}});
}

// A short-lived address for one of the user's private files, for requests that carry no session
// (the reader's snapshot frame inside the desktop app).
Outcome readAddress(Call& call, Backend& backend, FileServices& files) {
  const std::string key = call.params.required("key", kAddressLimit);
  if (auto failure = call.params.failure()) return std::unexpected(*failure);
  const auto file = store::findFile(backend.db, key);
  // A missing file and another user's file give the same NotFound answer, so the reply never shows
  // that another user's key exists.
  if (!file || file->userId != call.session.userId) return fail(Code::NotFound, "File not found");
  const auto deadline = nowSeconds() + files::kReadLifetimeS;
  return ok({{"query", files::presignGet(files.signer, key, deadline)}, {"expires", deadline}});
}

}  // namespace

// Every route needs a session. The lambdas hold `backend` and `files` by reference, so both must
// outlive the router.
void registerUploads(http::Router& router, Backend& backend, FileServices& files) {
  router.get("/qiniu/token", Access::Session, [&files](Call& call) { return qiniuToken(call, files); });
  router.get("/s3/generatePresignedUrl", Access::Session, [&files](Call& call) { return presignedUrl(call, files); });
  router.get("/search_engine/qiniu/key", Access::Session,
             [&backend, &files](Call& call) { return remoteImageKey(call, backend, files); });
  router.get("/file/readAddress", Access::Session,
             [&backend, &files](Call& call) { return readAddress(call, backend, files); });
}

}  // namespace vantu::api
