// The upload host: the form upload and the resumable part upload (v2) of the
// Qiniu upload protocol, as the vendor's browser SDK speaks it, and the PUT
// target of presigned addresses. Every call carries a grant, checked each time.
// Errors answer {"error"} with the protocol's status codes.
#include <sodium.h>
#include <zlib.h>

#include <fstream>
#include <set>

#include <httplib.h>
#include <spdlog/spdlog.h>

#include "api/file_services.h"
#include "auth/credentials.h"
#include "http/server.h"
#include "store/files.h"

namespace vantu::api {
namespace {

// Part numbers run from 1 to this bound; putPart refuses any other with 400.
constexpr int kMaxParts = 10000;
// The bucket is capture 1 and the Base64 key capture 2. The upload id below becomes capture 3 and
// the part number capture 4, which is how partGrant, liveUpload and putPart index req.matches.
constexpr std::string_view kUploadsPath = R"(/buckets/([^/]+)/objects/([^/]+)/uploads)";
// These are 32 lower-case hex digits, the shape initParts gives its ids.
constexpr std::string_view kUploadIdPath = R"(/([0-9a-f]{32}))";

// Status codes of the protocol beyond plain HTTP ones.
constexpr int kNoSuchUpload = 612;
constexpr int kKeyExists = 614;

// A refused call's status and message, carried in std::expected by the checks and written out by
// refuse as {"error": message}.
struct Refusal {
  int status;
  std::string message;
};

void answer(httplib::Response& res, int status, const nlohmann::json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

void refuse(httplib::Response& res, const Refusal& refusal) {
  answer(res, refusal.status, {{"error", refusal.message}});
}

// Every grant error answers 401. Only an expired grant says so; a bad signature and a malformed
// token both read "bad token".
Refusal grantRefusal(files::GrantError error) {
  switch (error) {
    case files::GrantError::Expired:
      return {401, "token expired"};
    case files::GrantError::BadSignature:
      return {401, "bad token"};
    case files::GrantError::Malformed:
      break;
  }
  return {401, "bad token"};
}

// The token is read against the current time. Then the path's bucket must equal the grant's bucket
// name and the path's key the grant's key, so a valid token for another key gets 403 rather than
// 401.
std::expected<files::UploadGrant, Refusal> checkGrant(FileServices& files, std::string_view token,
                                                      std::string_view bucket, std::string_view key) {
  auto grant = files::readUploadToken(files.signer, token, nowSeconds());
  if (!grant) return std::unexpected(grantRefusal(grant.error()));
  if (bucket != files::bucketName(grant->bucket) || key != grant->key) {
    return std::unexpected(Refusal{403, "the token does not allow this key"});
  }
  return *grant;
}

// "UpToken <token>" on the part-upload calls.
std::string upToken(const httplib::Request& req) {
  // Without this scheme the token is empty and is still handed on to checkGrant.
  static constexpr std::string_view kScheme = "UpToken ";
  const std::string header = req.get_header_value("Authorization");
  return header.starts_with(kScheme) ? header.substr(kScheme.size()) : std::string();
}

// The bucket and the key (URL-safe Base64 in the path) of a part-upload call, checked against its token.
std::expected<files::UploadGrant, Refusal> partGrant(FileServices& files, const httplib::Request& req) {
  // A key that fails to decode is refused with 400 before the token is read.
  auto key = files::fromBase64(req.matches[2].str(), true);
  if (!key) return std::unexpected(Refusal{400, "the key in the path is not valid"});
  return checkGrant(files, upToken(req), req.matches[1].str(), *key);
}

// A taken key answers the protocol's 614; every other recording error is reported as 401 "no such
// user".
Refusal recordRefusal(RecordError error) {
  return error == RecordError::KeyTaken ? Refusal{kKeyExists, "file exists"} : Refusal{401, "no such user"};
}

// The form has no bucket in its path, so only the key field is matched against the grant.
void formUpload(const httplib::Request& req, httplib::Response& res, Backend& backend, FileServices& files) {
  if (!req.is_multipart_form_data() || !req.has_file("file") || !req.has_file("token") || !req.has_file("key")) {
    return refuse(res, {400, "file, token and key are required"});
  }
  const auto file = req.get_file_value("file");
  const std::string key = req.get_file_value("key").content;
  auto grant = files::readUploadToken(files.signer, req.get_file_value("token").content, nowSeconds());
  if (!grant) return refuse(res, grantRefusal(grant.error()));
  if (key != grant->key) return refuse(res, {403, "the token does not allow this key"});
  // The optional crc32 field must equal zlib's CRC-32 of the file in decimal, as std::to_string
  // prints it, so a hex form never matches.
  if (req.has_file("crc32")) {
    const auto crc =
        crc32(0L, reinterpret_cast<const Bytef*>(file.content.data()), static_cast<uInt>(file.content.size()));
    if (std::to_string(crc) != req.get_file_value("crc32").content) return refuse(res, {406, "crc32 mismatch"});
  }
  // A missing fname, or the literal text "undefined", falls back to the file part's own filename.
  std::string name = req.has_file("fname") ? req.get_file_value("fname").content : "";
  if (name.empty() || name == "undefined") name = file.filename;
  auto blob = files.blobs.put(file.content);
  if (!blob) return refuse(res, {500, blob.error()});
  auto reply = recordUpload(backend, *grant, *blob, name, mimeFor(name, file.content_type));
  if (!reply) return refuse(res, recordRefusal(reply.error()));
  answer(res, 200, *reply);
}

void initParts(const httplib::Request& req, httplib::Response& res, Backend& backend, FileServices& files) {
  auto grant = partGrant(files, req);
  if (!grant) return refuse(res, grant.error());
  // Each init drops the part files of every upload id that sweepPartUploads returns before
  // creating its own upload.
  for (const auto& id : store::sweepPartUploads(backend.db)) files.blobs.dropParts(id);
  unsigned char random[16];
  randombytes_buf(random, sizeof random);
  char id[sizeof random * 2 + 1];
  sodium_bin2hex(id, sizeof id, random, sizeof random);
  // The store gets the grant's deadline times 1000, so 1,700,000,000 becomes 1,700,000,000,000,
  // while expireAt answers the deadline unchanged.
  store::createPartUpload(backend.db, {id, grant->userId, grant->key, std::string(files::bucketName(grant->bucket))},
                          grant->deadline * 1000);
  answer(res, 200, {{"uploadId", id}, {"expireAt", grant->deadline}});
}

// The upload in the path, when it is a live one of the token's user and key.
std::expected<std::pair<files::UploadGrant, store::PartUpload>, Refusal> liveUpload(Backend& backend,
                                                                                    FileServices& files,
                                                                                    const httplib::Request& req) {
  auto grant = partGrant(files, req);
  if (!grant) return std::unexpected(grant.error());
  auto upload = store::findPartUpload(backend.db, req.matches[3].str(), grant->userId, grant->key);
  if (!upload) return std::unexpected(Refusal{kNoSuchUpload, "no such upload"});
  return std::pair{*grant, *upload};
}

void putPart(const httplib::Request& req, httplib::Response& res, Backend& backend, FileServices& files) {
  auto live = liveUpload(backend, files, req);
  if (!live) return refuse(res, live.error());
  const auto& [grant, upload] = *live;
  int number = 0;
  // The path admits only digits, so stoi fails only on overflow. The caught exception leaves
  // number at 0, which the range check refuses.
  try {
    number = std::stoi(req.matches[4].str());
  } catch (const std::exception&) {
  }
  if (number < 1 || number > kMaxParts) return refuse(res, {400, "the part number must be 1 to 10000"});
  if (req.body.empty()) return refuse(res, {400, "the part is empty"});
  // The part's hex MD5 is both its etag and the check on Content-MD5, which is lower-cased and
  // compared only when sent.
  const std::string md5 = auth::md5Hex(req.body);
  std::string declared = req.get_header_value("Content-MD5");
  std::ranges::transform(declared, declared.begin(), [](unsigned char c) { return std::tolower(c); });
  if (!declared.empty() && declared != md5) return refuse(res, {406, "Content-MD5 mismatch"});
  // A part re-sent under the same number replaces the old one, so only other numbers are added.
  // With parts 1 and 2 stored at 4 MB each, re-sending part 2 at 5 MB counts 9 MB against
  // kMaxFileBytes.
  std::int64_t total = static_cast<std::int64_t>(req.body.size());
  for (const auto& part : store::partsOf(backend.db, upload.id)) {
    if (part.number != number) total += part.size;
  }
  if (total > kMaxFileBytes) return refuse(res, {413, "the file is too large"});
  if (auto stored = files.blobs.putPart(upload.id, number, req.body); !stored) {
    return refuse(res, {500, stored.error()});
  }
  store::recordPart(backend.db, upload.id, {number, md5, static_cast<std::int64_t>(req.body.size())});
  answer(res, 200, {{"etag", md5}, {"md5", md5}});
}

// The listed parts must be 1..n in order, each uploaded with the etag given.
std::expected<std::vector<store::UploadedPart>, Refusal> listedParts(const nlohmann::json& body,
                                                                     const std::vector<store::UploadedPart>& stored) {
  if (!body.is_object() || !body.contains("parts") || !body["parts"].is_array() || body["parts"].empty()) {
    return std::unexpected(Refusal{400, "parts are required"});
  }
  std::vector<store::UploadedPart> parts;
  for (const auto& listed : body["parts"]) {
    const int expected = static_cast<int>(parts.size()) + 1;
    if (!listed.is_object() || listed.value("partNumber", 0) != expected) {
      return std::unexpected(Refusal{400, "parts must be listed as 1, 2, 3… in order"});
    }
    auto found = std::ranges::find(stored, expected, &store::UploadedPart::number);
    if (found == stored.end() || listed.value("etag", "") != found->etag) {
      return std::unexpected(Refusal{400, "part " + std::to_string(expected) + " was not uploaded"});
    }
    parts.push_back(*found);
  }
  return parts;
}

void completeParts(const httplib::Request& req, httplib::Response& res, Backend& backend, FileServices& files) {
  auto live = liveUpload(backend, files, req);
  if (!live) return refuse(res, live.error());
  const auto& [grant, upload] = *live;
  // The body is parsed without exceptions. Text that is not JSON yields a discarded value, which
  // listedParts refuses with 400.
  const auto body = nlohmann::json::parse(req.body, nullptr, false);
  auto parts = listedParts(body, store::partsOf(backend.db, upload.id));
  if (!parts) return refuse(res, parts.error());
  files::BlobWriter out = files.blobs.writer();
  // Parts are copied in 1 MiB reads. The last read of a part is shorter, and gcount gives its real
  // length.
  std::string buffer(1 << 20, '\0');
  for (const auto& part : *parts) {
    std::ifstream in(files.blobs.partPath(upload.id, part.number), std::ios::binary);
    while (in) {
      in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      if (!out.append(std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount())))) break;
    }
  }
  auto blob = out.commit();
  if (!blob) return refuse(res, {500, blob.error()});
  std::string name = body.value("fname", "");
  if (name.empty()) name = grant.key;
  auto reply = recordUpload(backend, grant, *blob, name, mimeFor(name, body.value("mimeType", "")));
  if (!reply) return refuse(res, recordRefusal(reply.error()));
  // Clean-up comes only after a successful record, so a refused record leaves the upload and its
  // parts in place.
  store::deletePartUpload(backend.db, upload.id);
  files.blobs.dropParts(upload.id);
  answer(res, 200, *reply);
}

void abortParts(const httplib::Request& req, httplib::Response& res, Backend& backend, FileServices& files) {
  auto live = liveUpload(backend, files, req);
  if (!live) return refuse(res, live.error());
  store::deletePartUpload(backend.db, live->second.id);
  files.blobs.dropParts(live->second.id);
  answer(res, 200, nlohmann::json::object());
}

// The query's fields are checked by readPresignedPut against the path key and the current time.
// The sent Content-Type is cut at its first ";", so "image/png; charset=x" matches a signed
// "image/png".
void presignedPut(const httplib::Request& req, httplib::Response& res, Backend& backend, FileServices& files) {
  const std::string key = req.matches[1].str();
  const files::PresignedQuery query{req.get_param_value("expires"), req.get_param_value("contentType"),
                                    req.get_param_value("uid"), req.get_param_value("kind"),
                                    req.get_param_value("signature")};
  auto grant = files::readPresignedPut(files.signer, key, query, nowSeconds());
  if (!grant) return refuse(res, grantRefusal(grant.error()));
  const std::string sent = req.get_header_value("Content-Type");
  if (sent.substr(0, sent.find(';')) != query.contentType) {
    return refuse(res, {403, "the Content-Type differs from the signed one"});
  }
  auto blob = files.blobs.put(req.body);
  if (!blob) return refuse(res, {500, blob.error()});
  auto reply = recordUpload(backend, *grant, *blob, key, query.contentType);
  if (!reply) return refuse(res, recordRefusal(reply.error()));
  res.set_header("ETag", "\"" + blob->hash + "\"");
  answer(res, 200, *reply);
}

// Backend and file services are captured by reference, so both must outlive the server. Each
// call's method and final status are logged after it runs.
template <class Handler>
auto bind(Backend& backend, FileServices& files, Handler handler) {
  return [&backend, &files, handler](const httplib::Request& req, httplib::Response& res) {
    handler(req, res, backend, files);
    spdlog::info("{} upload host -> {}", req.method, res.status);
  };
}

}  // namespace

// Init posts to the uploads path, complete and abort address one upload id, and a part PUT adds
// its number. Presigned PUTs take a 32-hex key with an optional short extension.
void registerUploadHost(http::Server& server, Backend& backend, FileServices& files) {
  const std::string uploads(kUploadsPath);
  const std::string upload = uploads + std::string(kUploadIdPath);
  server.onPost("/", bind(backend, files, formUpload));
  server.onPost(uploads, bind(backend, files, initParts));
  server.onPut(upload + R"(/([0-9]+))", bind(backend, files, putPart));
  server.onPost(upload, bind(backend, files, completeParts));
  server.onDelete(upload, bind(backend, files, abortParts));
  server.onPut(R"(/s3/upload/([0-9a-f]{32}(?:\.[0-9a-z]{1,10})?))", bind(backend, files, presignedPut));
}

}  // namespace vantu::api
