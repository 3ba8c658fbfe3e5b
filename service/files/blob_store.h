// Content-addressed file bytes under the data directory: blobs/<2 hex>/<sha-256>,
// each written to a temporary file, flushed and renamed into place, so a blob is
// either whole or absent. Parts of resumable uploads wait under parts/<upload id>/.
#pragma once

#include <sodium.h>

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace vantu::files {

struct Blob {
  std::string hash;  // lower-case hex SHA-256
  std::int64_t size = 0;
};

// Streams bytes into a temporary file while hashing them; removed unless committed.
class BlobWriter {
 public:
  BlobWriter(std::filesystem::path blobsDir, std::filesystem::path tempDir);
  ~BlobWriter();
  BlobWriter(const BlobWriter&) = delete;
  BlobWriter& operator=(const BlobWriter&) = delete;

  [[nodiscard]] bool append(std::string_view bytes);
  [[nodiscard]] std::expected<Blob, std::string> commit();

 private:
  std::filesystem::path blobsDir_;
  std::filesystem::path tempPath_;
  int fd_ = -1;
  bool failed_ = false;
  std::int64_t size_ = 0;
  crypto_hash_sha256_state hash_{};
};

class BlobStore {
 public:
  [[nodiscard]] static std::expected<BlobStore, std::string> open(const std::filesystem::path& root);

  [[nodiscard]] BlobWriter writer() const { return BlobWriter(root_ / "blobs", root_ / "tmp"); }
  [[nodiscard]] std::expected<Blob, std::string> put(std::string_view bytes) const;
  // `hash` comes from the file table, never from a request.
  [[nodiscard]] std::filesystem::path pathOf(const std::string& hash) const;

  // `uploadId` is one the service generated and found in its table.
  [[nodiscard]] std::expected<void, std::string> putPart(const std::string& uploadId, int partNumber,
                                                         std::string_view bytes) const;
  [[nodiscard]] std::filesystem::path partPath(const std::string& uploadId, int partNumber) const;
  void dropParts(const std::string& uploadId) const;

 private:
  explicit BlobStore(std::filesystem::path root) : root_(std::move(root)) {}
  std::filesystem::path root_;
};

}  // namespace vantu::files
