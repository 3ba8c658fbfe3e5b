/*
 * Implements the store with POSIX files. BlobWriter opens a unique temporary file under tmp and
 * hashes each appended chunk with SHA-256 while writing it. commit names the blob by the digest
 * and moves the file into blobs, and the destructor removes any temporary file not moved. put is a
 * single-chunk writer, and putPart uses the same write, flush and rename path for upload parts.
 */
#include "files/blob_store.h"

#include <fcntl.h>
#include <unistd.h>

namespace vantu::files {
namespace {

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // write may take fewer bytes than asked, so the rest is written again; an interrupted call is
    // retried.
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Flushes the file and moves it into place; the rename is the commit point.
bool settle(int fd, const std::filesystem::path& from, const std::filesystem::path& to) {
  // The bytes are flushed before the rename, so a file under its final name already has its bytes
  // on disk.
  if (::fsync(fd) != 0) return false;
  std::error_code ec;
  std::filesystem::create_directories(to.parent_path(), ec);
  return !ec && ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

BlobWriter::BlobWriter(std::filesystem::path blobsDir, std::filesystem::path tempDir) : blobsDir_(std::move(blobsDir)) {
  std::string pattern = (tempDir / "blob-XXXXXX").string();
  fd_ = ::mkstemp(pattern.data());
  // A failed mkstemp makes later append and commit calls fail instead of the constructor throwing.
  failed_ = fd_ < 0;
  tempPath_ = pattern;
  crypto_hash_sha256_init(&hash_);
}

BlobWriter::~BlobWriter() {
  if (fd_ >= 0) ::close(fd_);
  if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
}

bool BlobWriter::append(std::string_view bytes) {
  if (failed_) return false;
  // A failed write is sticky: failed_ stays set, so later appends and commit are refused.
  crypto_hash_sha256_update(&hash_, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  size_ += static_cast<std::int64_t>(bytes.size());
  failed_ = !writeAll(fd_, bytes);
  return !failed_;
}

std::expected<Blob, std::string> BlobWriter::commit() {
  if (failed_) return std::unexpected("the file cannot be written");
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256_final(&hash_, digest);
  char hex[sizeof digest * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  // 32 digest bytes give 64 hex characters. For example, a hash beginning "3f" lands at
  // blobs/3f/<hash>.
  Blob blob{hex, size_};
  const auto target = blobsDir_ / blob.hash.substr(0, 2) / blob.hash;
  // Same bytes already stored: the existing blob serves both.
  if (!std::filesystem::exists(target)) {
    if (!settle(fd_, tempPath_, target)) return std::unexpected("the file cannot be stored");
    tempPath_.clear();  // the name is free for other writers now
  }
  return blob;
}

std::expected<BlobStore, std::string> BlobStore::open(const std::filesystem::path& root) {
  std::error_code ec;
  for (const char* dir : {"blobs", "tmp", "parts"}) std::filesystem::create_directories(root / dir, ec);
  if (ec) return std::unexpected("the file storage folder cannot be created");
  // Leftovers of writes cut short by a stop.
  for (const auto& entry : std::filesystem::directory_iterator(root / "tmp", ec)) {
    // Errors are ignored here, so a leftover that cannot be removed does not stop the store from
    // opening.
    std::filesystem::remove(entry.path(), ec);
  }
  return BlobStore(root);
}

std::expected<Blob, std::string> BlobStore::put(std::string_view bytes) const {
  BlobWriter out = writer();
  if (!out.append(bytes)) return std::unexpected("the file cannot be written");
  return out.commit();
}

std::filesystem::path BlobStore::pathOf(const std::string& hash) const {
  return root_ / "blobs" / hash.substr(0, 2) / hash;
}

std::expected<void, std::string> BlobStore::putPart(const std::string& uploadId, int partNumber,
                                                    std::string_view bytes) const {
  std::string pattern = (root_ / "tmp" / "part-XXXXXX").string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return std::unexpected("the part cannot be written");
  // The rename replaces a part already stored under the same number, so a resent part overwrites
  // the earlier one. settle creates parts/<upload id> first.
  const bool stored = writeAll(fd, bytes) && settle(fd, pattern, partPath(uploadId, partNumber));
  ::close(fd);
  if (!stored) {
    ::unlink(pattern.c_str());
    return std::unexpected("the part cannot be written");
  }
  return {};
}

std::filesystem::path BlobStore::partPath(const std::string& uploadId, int partNumber) const {
  return root_ / "parts" / uploadId / std::to_string(partNumber);
}

void BlobStore::dropParts(const std::string& uploadId) const {
  std::error_code ec;
  std::filesystem::remove_all(root_ / "parts" / uploadId, ec);
}

}  // namespace vantu::files
