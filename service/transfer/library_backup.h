// The whole library as one archive: a consistent copy of the database, the stored files it
// names, and a manifest; and restoring one in place of the live library.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "files/blob_store.h"
#include "store/database.h"

namespace vantu::transfer {

inline constexpr const char* kBackupManifestName = "vantu-backup.json";
inline constexpr const char* kBackupFormat = "vantu-library-backup";

// The archive's bytes; nullopt when the copy or the archive could not be made.
[[nodiscard]] std::optional<std::string> writeLibraryBackup(store::Database& db, const files::BlobStore& blobs,
                                                            const std::filesystem::path& tempDir);

enum class RestoreError { NotABackup, Corrupt, Newer, NoOwner, Failed };

// Checks the whole archive before anything changes; the library is untouched on any refusal.
// `keptSessionHash` (the restoring session) stays signed in.
[[nodiscard]] std::expected<void, RestoreError> restoreLibraryBackup(store::Database& db, const files::BlobStore& blobs,
                                                                     const std::filesystem::path& tempDir,
                                                                     std::string_view archive,
                                                                     const std::string& ownerEmail,
                                                                     const std::string& keptSessionHash);

}  // namespace vantu::transfer
