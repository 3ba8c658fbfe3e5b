// Bookmark-file imports: the task record the client polls, and writing the
// file's folders and links into the library.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "store/bookmark_tree.h"
#include "store/database.h"

namespace vantu::store {

struct ImportTask {
  std::int64_t id = 0;
  bool over = false;
  std::string result;
  std::int64_t found = 0, imported = 0, skipped = 0;
};

struct ImportCounts {
  std::int64_t imported = 0;
  std::int64_t skipped = 0;
};

// Records a running task, unless the user has one running already.
[[nodiscard]] std::optional<std::int64_t> startImportTask(Database& db, std::int64_t userId, std::int64_t found);
[[nodiscard]] bool importRunning(Database& db, std::int64_t userId);
[[nodiscard]] std::optional<ImportTask> findImportTask(Database& db, std::int64_t userId, std::int64_t taskId);
void recordImportProgress(Database& db, std::int64_t taskId, const ImportCounts& counts);
void finishImportTask(Database& db, std::int64_t taskId, const std::string& result, const ImportCounts& counts);
// Tasks left running by a service that stopped can never finish.
void failInterruptedImports(Database& db);

// Writes the tree under the top level: a folder with the same name under the
// same parent is reused, a link already saved in its folder is skipped, and
// anything but a web address is skipped. Works in short transactions so other
// requests get through; `keepGoing` is asked between them.
[[nodiscard]] ImportCounts importTree(Database& db, std::int64_t userId, const FolderEntry& root,
                                      const std::function<bool(const ImportCounts&)>& keepGoing);

}  // namespace vantu::store
