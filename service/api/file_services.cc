/*
 * Opens the file services under a data directory: a blob store, whose paths are keyed by content
 * hash, and a signing key. It also turns declared or guessed Content-Types into stored types and
 * back into extensions through one shared table. recordUpload writes a blob's row into the file
 * table in backend.db, keyed by the upload grant. readSnapshot and readStoredFile go the other
 * way: they find a row by key, check who may read it, and load the blob's bytes through
 * blobs.pathOf(hash).
 */
#include "api/file_services.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <fstream>
#include <iterator>
#include <utility>

#include <httplib.h>
#include <spdlog/spdlog.h>

#include "store/files.h"

namespace vantu::api {
namespace {

// Both lookups scan this table in order and the first match wins, so extensionFor gives "jpg" for
// image/jpeg and "html" for text/html. The declared size of 30 must equal the number of entries.
constexpr std::array<std::pair<std::string_view, std::string_view>, 30> kTypes{{
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"png", "image/png"},
    {"gif", "image/gif"},
    {"webp", "image/webp"},
    {"svg", "image/svg+xml"},
    {"bmp", "image/bmp"},
    {"ico", "image/x-icon"},
    {"avif", "image/avif"},
    {"heic", "image/heic"},
    {"mp3", "audio/mpeg"},
    {"m4a", "audio/mp4"},
    {"wav", "audio/wav"},
    {"ogg", "audio/ogg"},
    {"mp4", "video/mp4"},
    {"webm", "video/webm"},
    {"mov", "video/quicktime"},
    {"pdf", "application/pdf"},
    {"txt", "text/plain"},
    {"md", "text/markdown"},
    {"html", "text/html"},
    {"htm", "text/html"},
    {"csv", "text/csv"},
    {"json", "application/json"},
    {"xml", "application/xml"},
    {"zip", "application/zip"},
    {"epub", "application/epub+zip"},
    {"doc", "application/msword"},
    {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {"mhtml", "multipart/related"},
}};

// mimeFor treats a declared generic binary type as if nothing were declared, and returns it only
// when the extension is not in kTypes either.
constexpr std::string_view kBinary = "application/octet-stream";

// Accepts exactly one slash, with a non-empty type before it and a non-empty subtype after it, at
// most 100 characters in all. "image/svg+xml" passes, while "/png", "image/" and "a/b/c" fail.
bool plainMime(std::string_view mime) {
  const auto slash = mime.find('/');
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == mime.size() || mime.size() > 100) return false;
  return std::ranges::all_of(mime,
                             [](unsigned char c) {
                               // Only letters, digits and . + - _ are allowed besides the slash,
                               // so a value with spaces, quotes or parameters never passes.
                               return std::isalnum(c) != 0 || c == '/' || c == '.' || c == '+' || c == '-' || c == '_';
                             }) &&
         mime.find('/', slash + 1) == std::string_view::npos;
}

}  // namespace

// Opens the blob store first, then the key. The first error message is returned as is, and no
// FileServices exists unless both open.
std::expected<FileServices, std::string> FileServices::open(const std::filesystem::path& dataDir) {
  auto blobs = files::BlobStore::open(dataDir / "files");
  if (!blobs) return std::unexpected(blobs.error());
  auto signer = files::Signer::create(dataDir / "files.key");
  if (!signer) return std::unexpected(signer.error());
  return FileServices{std::move(*signer), std::move(*blobs)};
}

// The declared value is cut at the first ';', stripped of trailing spaces and lowercased, so
// "Image/PNG; q=1" becomes "image/png". A leading space survives and then fails plainMime, which
// sends the lookup to the extension instead. An empty declared value does the same.
std::string mimeFor(std::string_view fileName, std::string_view declared) {
  std::string lower(declared.substr(0, declared.find(';')));
  while (!lower.empty() && lower.back() == ' ') lower.pop_back();
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (plainMime(lower) && lower != kBinary) return lower;
  const std::string extension = files::plainExtension(fileName);
  for (const auto& [known, mime] : kTypes) {
    if (known == extension) return std::string(mime);
  }
  return std::string(kBinary);
}

// Matching is exact and case-sensitive against kTypes, so callers must pass an already lowercased
// type like the ones mimeFor returns.
std::string extensionFor(std::string_view mime) {
  for (const auto& [extension, known] : kTypes) {
    if (known == mime) return std::string(extension);
  }
  return "";
}

// The user check runs before the insert, so a missing user reports NoUser even when the key is
// also in use. Any false from insertFile is reported as KeyTaken.
std::expected<nlohmann::json, RecordError> recordUpload(Backend& backend, const files::UploadGrant& grant,
                                                        const files::Blob& blob, std::string name, std::string mime) {
  if (!store::userExists(backend.db, grant.userId)) return std::unexpected(RecordError::NoUser);
  const std::string bucket(files::bucketName(grant.bucket));
  const store::FileRow row{grant.key,       grant.userId,    bucket,    grant.kind,
                           std::move(name), std::move(mime), blob.size, blob.hash};
  if (!store::insertFile(backend.db, row)) return std::unexpected(RecordError::KeyTaken);
  return nlohmann::json{{"key", row.key},   {"hash", row.blobHash}, {"fsize", row.size},
                        {"bucket", bucket}, {"fname", row.name},    {"mimeType", row.mime}};
}

// Whole seconds since the Unix epoch on the system clock, which can move if the clock is reset.
std::int64_t nowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// archiveName holds either a file key or one of the two status markers. Empty, loading and failed
// all give nothing without touching the file table.
std::optional<std::string> readSnapshot(Backend& backend, FileServices& files, std::int64_t userId,
                                        const store::Card& card) {
  if (card.archiveName.empty() || card.archiveName == store::kSnapshotLoading ||
      card.archiveName == store::kSnapshotFailed) {
    return std::nullopt;
  }
  const auto file = store::findFile(backend.db, card.archiveName);
  // A file owned by another user is treated like a missing one.
  if (!file || file->userId != userId) return std::nullopt;
  std::ifstream in(files.blobs.pathOf(file->blobHash), std::ios::binary);
  std::string html(std::istreambuf_iterator<char>(in), {});
  // A blob that cannot be opened leaves the stream failed without reaching end of file; that is
  // logged and gives nothing.
  if (!in && !in.eof()) {
    spdlog::error("the blob of card {}'s snapshot cannot be read", card.id);
    return std::nullopt;
  }
  return html;
}

// Refusals are checked in a fixed order: an address not on this host, then a file that is missing
// or that the user may not read, then a file over maxBytes. The last is caught from the row before
// any byte is read. The limit is shown in whole MiB, so 104857600 prints as 100.
std::expected<StoredFile, http::Failure> readStoredFile(Backend& backend, FileServices& files, http::Call& call,
                                                        const std::string& address, std::int64_t maxBytes,
                                                        std::string_view what) {
  const std::string name(what);
  const auto key = hostedFileKey(address, call.request.get_header_value("Host"));
  if (!key) return http::fail(http::Code::BadRequest, name + " must be stored on this service");
  auto file = store::findFile(backend.db, *key);
  // A file the caller may not read gets the same NotFound reply as a missing key.
  if (!file || (file->userId != call.session.userId && file->bucket != "public")) {
    return http::fail(http::Code::NotFound, name + " was not found");
  }
  if (file->size > maxBytes) {
    return http::fail(http::Code::BadRequest, name + " is larger than " + std::to_string(maxBytes >> 20) + " MiB");
  }
  std::ifstream in(files.blobs.pathOf(file->blobHash), std::ios::binary);
  std::string bytes;
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), {});
  // !in catches a blob that could not be opened. The size comparison catches a blob whose length
  // differs from the recorded one. std::cmp_not_equal compares the unsigned size with the signed
  // row size without a sign conversion.
  if (!in || std::cmp_not_equal(bytes.size(), file->size)) {
    spdlog::error("the blob of a stored file cannot be read");
    return http::fail(http::Code::Unknown, name + " cannot be read");
  }
  return StoredFile{std::move(*file), std::move(bytes)};
}

}  // namespace vantu::api
