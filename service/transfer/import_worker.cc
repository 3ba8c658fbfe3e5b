#include "transfer/import_worker.h"

#include <memory>

#include <spdlog/spdlog.h>

#include "store/imports.h"

namespace vantu::transfer {

ImportWorker::ImportWorker(store::Database& db, work::WorkQueue& queue, fetch::PageWorker& pages)
    : db_(db), queue_(queue), pages_(pages) {
  store::failInterruptedImports(db_);
}

ImportWorker::~ImportWorker() { store::failInterruptedImports(db_); }

void ImportWorker::enqueue(std::int64_t userId, std::int64_t taskId, store::FolderEntry root) {
  auto tree = std::make_shared<store::FolderEntry>(std::move(root));
  if (!queue_.push([this, userId, taskId, tree] { run(userId, taskId, *tree); })) {
    store::finishImportTask(db_, taskId, "The import failed", {});
  }
}

void ImportWorker::run(std::int64_t userId, std::int64_t taskId, const store::FolderEntry& root) {
  bool stopped = false;
  try {
    const auto counts = store::importTree(db_, userId, root, [&](const store::ImportCounts& sofar) {
      store::recordImportProgress(db_, taskId, sofar);
      stopped = queue_.stopping();
      return !stopped;
    });
    if (!stopped) store::finishImportTask(db_, taskId, "success", counts);
  } catch (const std::exception& e) {
    spdlog::error("import task {} failed: {}", taskId, e.what());
    store::finishImportTask(db_, taskId, "The import failed", {});
  }
  pages_.resume();
}

}  // namespace vantu::transfer
