// Consistent copies of the whole library database (SQLite's online backup), their checks, and
// putting one back in place of the live content.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "store/database.h"

namespace vantu::store {

enum class CopyError { Corrupt, NotALibrary, Newer, NoOwner, Failed };

// Writes a consistent copy of the live database to `file`, which must not exist yet.
[[nodiscard]] bool copyDatabase(Database& db, const std::filesystem::path& file);
// Whether `file` is a sound library of this service, no newer than it, that holds `ownerEmail`.
[[nodiscard]] std::expected<void, CopyError> checkCopy(const std::filesystem::path& file,
                                                       const std::string& ownerEmail);
// The blobs the copy's stored files name.
[[nodiscard]] std::vector<std::string> blobHashesOf(const std::filesystem::path& file);
// Replaces the live content by the copy's (migrated to this version first). The session
// `keptSessionHash` stays valid, now for the owner's account of the copy.
[[nodiscard]] std::expected<void, CopyError> replaceDatabase(Database& db, const std::filesystem::path& file,
                                                             const std::string& ownerEmail,
                                                             const std::string& keptSessionHash);
// Bytes of the database and its write-ahead log.
[[nodiscard]] std::uintmax_t databaseBytes(Database& db);

}  // namespace vantu::store
