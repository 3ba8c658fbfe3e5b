/*
 * Builds a backup as a zip of a manifest, a copy of the SQLite database and the stored files that
 * copy names, and restores one only after checking all of it. Both directions work on a TempFile
 * in the temporary folder, deleted with its journal files when the function returns. A restore
 * checks the manifest, every file's hash and the database copy, then stores the files and replaces
 * the database last.
 */
#include "transfer/library_backup.h"

#include <fstream>
#include <iterator>
#include <map>
#include <random>

#include <sodium.h>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "store/library_copy.h"
#include "transfer/zip_reader.h"
#include "transfer/zip_writer.h"

namespace vantu::transfer {
namespace {

constexpr const char* kDatabaseEntry = "library.sqlite3";
constexpr const char* kFilesPrefix = "files/";
// Written into the manifest; a restore refuses an archive with a higher version as Newer.
constexpr int kFormatVersion = 1;

// A file of the temporary folder that is removed with its SQLite companions when it goes.
class TempFile {
 public:
  // A random number and the current time in milliseconds keep concurrent copies from sharing a
  // name.
  explicit TempFile(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    path_ =
        dir / ("library-" + std::to_string(std::random_device{}()) + "-" + std::to_string(store::nowMs()) + ".sqlite3");
  }
  ~TempFile() {
    // Each removal passes an error code, so a file that was never created is skipped without an
    // exception.
    for (const auto* suffix : {"", "-wal", "-shm", "-journal"}) {
      std::error_code ec;
      std::filesystem::remove(path_.string() + suffix, ec);
    }
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::optional<std::string> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A read error, as opposed to reaching the end, gives nullopt.
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::string sha256Hex(std::string_view bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  char hex[crypto_hash_sha256_BYTES * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}

// Only 64 lowercase hex characters pass, the form sha256Hex produces; a backup skips any other
// hash, and a restore refuses any other files/ name as Corrupt.
bool isHexHash(std::string_view text) {
  return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

RestoreError restoreErrorOf(store::CopyError error) {
  switch (error) {
    case store::CopyError::Corrupt:
      return RestoreError::Corrupt;
    case store::CopyError::NotALibrary:
      return RestoreError::NotABackup;
    case store::CopyError::Newer:
      return RestoreError::Newer;
    case store::CopyError::NoOwner:
      return RestoreError::NoOwner;
    case store::CopyError::Failed:
      return RestoreError::Failed;
  }
  // Reached only for a value outside the enumerators.
  return RestoreError::Failed;
}

}  // namespace

std::optional<std::string> writeLibraryBackup(store::Database& db, const files::BlobStore& blobs,
                                              const std::filesystem::path& tempDir) {
  TempFile copy(tempDir);
  if (!store::copyDatabase(db, copy.path())) return std::nullopt;
  auto database = readFile(copy.path());
  if (!database) return std::nullopt;
  std::vector<ZipEntry> entries;
  // The manifest goes in first, then the database under its fixed name.
  const nlohmann::json manifest{{"format", kBackupFormat}, {"version", kFormatVersion}, {"createTime", store::nowMs()}};
  entries.push_back({kBackupManifestName, manifest.dump()});
  entries.push_back({kDatabaseEntry, std::move(*database)});
  // Blobs never change once written, so those the copy names are still the ones it meant.
  for (const auto& hash : store::blobHashesOf(copy.path())) {
    if (!isHexHash(hash)) continue;
    auto bytes = readFile(blobs.pathOf(hash));
    // A missing blob is logged and left out; the backup is still written.
    if (!bytes) {
      spdlog::warn("a stored file named by the library is missing from the backup");
      continue;
    }
    entries.push_back({kFilesPrefix + hash, std::move(*bytes)});
  }
  return writeZip(entries);
}

std::expected<void, RestoreError> restoreLibraryBackup(store::Database& db, const files::BlobStore& blobs,
                                                       const std::filesystem::path& tempDir, std::string_view archive,
                                                       const std::string& ownerEmail,
                                                       const std::string& keptSessionHash) {
  auto entries = readZip(archive);
  if (!entries) return std::unexpected(RestoreError::NotABackup);
  std::map<std::string, std::string*> byName;
  // With duplicate entry names the last one wins; the pointers stay valid because entries is not
  // changed afterwards.
  for (auto& entry : *entries) byName[entry.name] = &entry.bytes;
  const auto manifest = byName.find(kBackupManifestName);
  if (manifest == byName.end() || !byName.contains(kDatabaseEntry)) return std::unexpected(RestoreError::NotABackup);
  // Parsing without exceptions yields a discarded value on bad JSON, which is_object rejects; a
  // missing format reads as an empty string and a missing version as 0.
  const auto facts = nlohmann::json::parse(*manifest->second, nullptr, false);
  if (!facts.is_object() || facts.value("format", "") != kBackupFormat)
    return std::unexpected(RestoreError::NotABackup);
  if (facts.value("version", 0) > kFormatVersion) return std::unexpected(RestoreError::Newer);

  // Every stored file must be what its name says before anything is written.
  for (const auto& [name, bytes] : byName) {
    if (!name.starts_with(kFilesPrefix)) continue;
    const std::string hash = name.substr(std::string_view(kFilesPrefix).size());
    // One mismatching file refuses the whole archive before the temporary database is even
    // written.
    if (!isHexHash(hash) || sha256Hex(*bytes) != hash) return std::unexpected(RestoreError::Corrupt);
  }

  TempFile copy(tempDir);
  {
    // The inner scope closes the stream before checkCopy opens the same file.
    std::ofstream out(copy.path(), std::ios::binary);
    // The earlier contains check means operator[] finds the entry here rather than inserting one.
    out.write(byName[kDatabaseEntry]->data(), static_cast<std::streamsize>(byName[kDatabaseEntry]->size()));
    if (!out.flush()) return std::unexpected(RestoreError::Failed);
  }
  if (auto checked = store::checkCopy(copy.path(), ownerEmail); !checked) {
    return std::unexpected(restoreErrorOf(checked.error()));
  }
  for (const auto& [name, bytes] : byName) {
    if (!name.starts_with(kFilesPrefix)) continue;
    // Files are stored only after the copy passes its checks, and the database is replaced last.
    if (!blobs.put(*bytes)) return std::unexpected(RestoreError::Failed);
  }
  if (auto replaced = store::replaceDatabase(db, copy.path(), ownerEmail, keptSessionHash); !replaced) {
    return std::unexpected(restoreErrorOf(replaced.error()));
  }
  return {};
}

}  // namespace vantu::transfer
