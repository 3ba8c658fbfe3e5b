// The file table (who owns which storage key, in which bucket, with which bytes)
// and the bookkeeping of resumable uploads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/database.h"

namespace vantu::store {

struct FileRow {
  std::string key;
  std::int64_t userId = 0;
  std::string bucket;  // "private" or "public"
  int kind = 0;
  std::string name;
  std::string mime;
  std::int64_t size = 0;
  std::string blobHash;
};

// False when the key is already taken (keys are written once).
[[nodiscard]] bool insertFile(Database& db, const FileRow& row);
[[nodiscard]] std::optional<FileRow> findFile(Database& db, const std::string& key);
[[nodiscard]] bool userExists(Database& db, std::int64_t userId);
// Forgets a stored file; returns the hash of its bytes when no stored file uses them any more
// (the caller removes the blob), nothing otherwise.
[[nodiscard]] std::optional<std::string> deleteFile(Database& db, const std::string& key);

struct PartUpload {
  std::string id;
  std::int64_t userId = 0;
  std::string key;
  std::string bucket;
};

struct UploadedPart {
  int number = 0;
  std::string etag;
  std::int64_t size = 0;
};

void createPartUpload(Database& db, const PartUpload& upload, std::int64_t expireMs);
// Only a live upload of this user for this key.
[[nodiscard]] std::optional<PartUpload> findPartUpload(Database& db, const std::string& id, std::int64_t userId,
                                                       const std::string& key);
void recordPart(Database& db, const std::string& uploadId, const UploadedPart& part);
[[nodiscard]] std::vector<UploadedPart> partsOf(Database& db, const std::string& uploadId);
void deletePartUpload(Database& db, const std::string& uploadId);
// Removes expired uploads and returns their ids, so their parts can go too.
[[nodiscard]] std::vector<std::string> sweepPartUploads(Database& db);

}  // namespace vantu::store
