// The local stand-in for object storage: signing key, blob store and the file
// table, shared by the upload endpoints, the upload host and the file host.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "api/backend.h"
#include "files/blob_store.h"
#include "files/grants.h"
#include "files/signer.h"
#include "store/cards.h"
#include "store/files.h"

namespace vantu::api {

// Largest file a resumable upload may assemble; single requests are capped by the server's body limit.
inline constexpr std::int64_t kMaxFileBytes = 1LL << 30;

struct FileServices {
  files::Signer signer;
  files::BlobStore blobs;
  // Keys and blobs live under <dataDir>/files.
  [[nodiscard]] static std::expected<FileServices, std::string> open(const std::filesystem::path& dataDir);
};

// A safe Content-Type: the declared one when it is a plain type/subtype other than the
// generic binary type, otherwise one guessed from the name's extension.
[[nodiscard]] std::string mimeFor(std::string_view fileName, std::string_view declared = "");
// The extension stored images get for a Content-Type ("jpg" for image/jpeg); empty when unknown.
[[nodiscard]] std::string extensionFor(std::string_view mime);

enum class RecordError { KeyTaken, NoUser };
// Records a stored blob under the grant's key; the reply is what the upload SDK reads.
[[nodiscard]] std::expected<nlohmann::json, RecordError> recordUpload(Backend& backend, const files::UploadGrant& grant,
                                                                      const files::Blob& blob, std::string name,
                                                                      std::string mime);

[[nodiscard]] std::int64_t nowSeconds();

// The stored snapshot page of one of the user's cards; nothing while it is being made,
// when it failed, or when its file cannot be read.
[[nodiscard]] std::optional<std::string> readSnapshot(Backend& backend, FileServices& files, std::int64_t userId,
                                                      const store::Card& card);

// The storage key of an address on this service's own file host ("/files/image|resource|file/<key>"),
// reached as `ownHost` (the request's Host); nothing for any other address. Never fetches anything.
[[nodiscard]] std::optional<std::string> hostedFileKey(const std::string& address, std::string_view ownHost);

// A file a request names by its address on this service's file host, which the user may read
// (their own, or a public one), with its bytes; `what` names it in refusals ("The import file").
struct StoredFile {
  store::FileRow row;
  std::string bytes;
};
[[nodiscard]] std::expected<StoredFile, http::Failure> readStoredFile(Backend& backend, FileServices& files,
                                                                      http::Call& call, const std::string& address,
                                                                      std::int64_t maxBytes, std::string_view what);

// "/qiniu/token", "/s3/generatePresignedUrl", "/search_engine/qiniu/key" under the API base.
void registerUploads(http::Router& router, Backend& backend, FileServices& files);
// The recycle bin; cleaning for good removes the files only the cleaned cards used.
void registerRecycle(http::Router& router, Backend& backend, FileServices& files);
// The upload host's root paths: "/" (form upload), "/buckets/…" (part uploads), "/s3/upload/…".
void registerUploadHost(http::Server& server, Backend& backend, FileServices& files);
// "/files/image|resource|file/<key>" and "/files/resize/<Base64 JSON>".
void registerFileHosting(http::Server& server, Backend& backend, FileServices& files);
// Bookmark-file import: "/import/ready", "/v2/bookmark/import" (a file in the form, or the address
// of one on the file host) and "/importTask/progress".
void registerImport(http::Router& router, Backend& backend, FileServices& files);
void registerLibraryBackup(http::Router& router, Backend& backend, FileServices& files);
// Reader custom actions, whose addresses may ask for a card's snapshot.
void registerCustomActions(http::Router& router, Backend& backend, FileServices& files);
// Cards' content (or their snapshots) copied as text or exported as files.
void registerContentExport(http::Router& router, Backend& backend, FileServices& files);

}  // namespace vantu::api
