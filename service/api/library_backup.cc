// The library as a whole: where it lives and its size, a backup archive, and restoring one.
// The database holds every account of the library, so only its owner (named by the service's
// options) may see or replace it.
#include <algorithm>

#include "api/backend.h"
#include "api/file_services.h"
#include "store/accounts.h"
#include "store/files.h"
#include "transfer/library_backup.h"
#include "work/recycle_purge.h"

namespace vantu::api {
namespace {

using http::Access;
using http::Call;
using http::Code;
using http::fail;
using http::ok;
using http::Outcome;

// Ownership needs a configured owner: when libraryOwner is empty nobody qualifies. Otherwise the
// session's user row must exist and its email must equal the option exactly, as a plain string
// comparison.
bool isOwner(Backend& backend, std::int64_t userId) {
  if (backend.libraryOwner.empty()) return false;
  const auto user = store::findUser(backend.db, userId);
  return user && user->email == backend.libraryOwner;
}

Outcome notOwner() { return fail(Code::BadRequest, "Only the library's owner can back it up or restore it"); }

// Adds up the sizes of regular files anywhere under dir. An error opening the folder or stepping
// to the next entry ends the walk, and the sum so far is returned. An entry whose type check fails
// counts as not a regular file and is skipped.
std::uintmax_t folderBytes(const std::filesystem::path& dir) {
  std::uintmax_t total = 0;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec); !ec && it != decltype(it)();
       it.increment(ec)) {
    std::error_code sizeError;
    if (it->is_regular_file(sizeError)) total += it->file_size(sizeError);
  }
  return total;
}

std::string backupFileName() {
  // Keeps the first ten characters of the wire form of the current time, so files saved on the
  // same day get the same name.
  const std::string day = store::wireTime(store::nowMs()).substr(0, 10);
  return "Vantu library " + day + ".zip";
}

// Gives each refusal from the restore its own message. Failed, and any value not listed, falls
// through to the Unknown failure after the switch.
Outcome restoreRefused(transfer::RestoreError error) {
  switch (error) {
    case transfer::RestoreError::NotABackup:
      return fail(Code::BadRequest, "This file is not a Vantu library backup");
    case transfer::RestoreError::Corrupt:
      return fail(Code::BadRequest, "This backup is damaged; the library was not changed");
    case transfer::RestoreError::Newer:
      return fail(Code::BadRequest, "This backup comes from a newer version of Vantu");
    case transfer::RestoreError::NoOwner:
      return fail(Code::BadRequest, "This backup is of another library: it does not hold this library's owner");
    case transfer::RestoreError::Failed:
      break;
  }
  return fail(Code::Unknown, "The backup could not be restored");
}

}  // namespace

void registerLibraryBackup(http::Router& router, Backend& backend, FileServices& files) {
  // A non-owner gets only owner false, so the data folder's path and size are shown to the owner
  // alone. The unsigned byte total is cast to int64 for the JSON.
  router.get("/library/info", Access::Session, [&backend](Call& call) -> Outcome {
    if (!isOwner(backend, call.session.userId)) return ok({{"owner", false}});
    return ok({{"owner", true},
               {"location", backend.dataDir.string()},
               {"size", static_cast<std::int64_t>(folderBytes(backend.dataDir))}});
  });

  router.post("/library/backup", Access::Session, [&backend, &files](Call& call) -> Outcome {
    if (!isOwner(backend, call.session.userId)) return notOwner();
    // The archive is staged under the data folder's tmp directory. An empty result becomes an
    // Unknown failure rather than an empty download.
    auto archive = transfer::writeLibraryBackup(backend.db, files.blobs, backend.dataDir / "tmp");
    if (!archive) return fail(Code::Unknown, "The backup could not be written");
    return http::okFile({std::move(*archive), "application/zip", backupFileName()});
  });

  // The archive in the form, or (too large for a request) the address of the user's stored copy,
  // which goes once it has been read: the library it holds is the live one now, or was refused.
  router.post("/library/restore", Access::Session, [&backend, &files](Call& call) -> Outcome {
    if (!isOwner(backend, call.session.userId)) return notOwner();
    // An uploaded part named backupFile takes precedence. The url parameter is read only when no
    // such part was sent.
    const auto upload =
        std::ranges::find_if(call.uploads, [](const http::Upload& part) { return part.name == "backupFile"; });
    std::string archive;
    if (upload != call.uploads.end()) {
      archive = std::move(upload->content);
    } else {
      // With neither a part nor a url, the message names backupFile, the form the restore expects
      // first.
      if (!call.params.has("url")) return fail(Code::BadRequest, "missing parameter backupFile");
      const auto address = call.params.required("url", 2048);
      if (auto f = call.params.failure()) return std::unexpected(*f);
      auto stored = readStoredFile(backend, files, call, address, kMaxFileBytes, "The backup");
      if (!stored) return std::unexpected(stored.error());
      // A stored file that belongs to another user is answered as not found, the same as a missing
      // one.
      if (stored->row.userId != call.session.userId) return fail(Code::NotFound, "The backup was not found");
      archive = std::move(stored->bytes);
      // The stored row is deleted before the restore runs, so it is gone whether the restore
      // succeeds or is refused. Blobs are removed only when deleteFile yields a value.
      if (auto unused = store::deleteFile(backend.db, stored->row.key)) work::removeBlobs(files.blobs, {*unused});
    }
    // The owner's email and the caller's token hash go to the restore along with the archive. Any
    // refusal is then turned into a message by restoreRefused.
    auto restored = transfer::restoreLibraryBackup(backend.db, files.blobs, backend.dataDir / "tmp", archive,
                                                   backend.libraryOwner, call.session.tokenHash);
    if (!restored) return restoreRefused(restored.error());
    return ok();
  });
}

}  // namespace vantu::api
