// Bookmark-file imports: the task record the client polls, and writing the
// file's folders and links into the library.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// Writes a bookmark file's folders and links as they are read, under the top
// level (the inbox): a folder with the same name under the same parent is
// reused, a link already saved in its folder is skipped, and anything but a web
// address is skipped. Links go in short transactions so other requests get
// through; `keepGoing` is asked before each, and false stops the import.
class ImportWriter {
 public:
  ImportWriter(Database& db, std::int64_t userId, std::function<bool(const ImportCounts&)> keepGoing);
  // Each returns false once the import is to stop.
  [[nodiscard]] bool folderStart(std::string_view name);
  [[nodiscard]] bool folderEnd();
  [[nodiscard]] bool link(LinkEntry link);
  // Writes the links still held back.
  [[nodiscard]] bool finish();
  [[nodiscard]] const ImportCounts& counts() const { return counts_; }

 private:
  bool flush();

  Database& db_;
  std::int64_t userId_;
  std::int64_t inbox_;
  std::function<bool(const ImportCounts&)> keepGoing_;
  ImportCounts counts_;
  std::vector<std::int64_t> open_;                           // the folders being read, innermost last
  std::vector<std::pair<std::int64_t, LinkEntry>> pending_;  // links with their folder
};

}  // namespace vantu::store
