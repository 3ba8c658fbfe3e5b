#include "transfer/import_worker.h"

#include <spdlog/spdlog.h>

#include "store/imports.h"

namespace vantu::transfer {

ImportWorker::ImportWorker(store::Database& db) : db_(db) {
  store::failInterruptedImports(db_);
  worker_ = std::thread([this] { run(); });
}

ImportWorker::~ImportWorker() {
  {
    std::scoped_lock lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
  store::failInterruptedImports(db_);
}

void ImportWorker::enqueue(std::int64_t userId, std::int64_t taskId, store::FolderEntry root) {
  {
    std::scoped_lock lock(mutex_);
    jobs_.push_back({userId, taskId, std::move(root)});
  }
  wake_.notify_one();
}

void ImportWorker::run() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    bool stopped = false;
    try {
      const auto counts = store::importTree(db_, job.userId, job.root, [&](const store::ImportCounts& sofar) {
        store::recordImportProgress(db_, job.taskId, sofar);
        std::scoped_lock lock(mutex_);
        stopped = stopping_;
        return !stopped;
      });
      if (!stopped) store::finishImportTask(db_, job.taskId, "success", counts);
    } catch (const std::exception& e) {
      spdlog::error("import task {} failed: {}", job.taskId, e.what());
      store::finishImportTask(db_, job.taskId, "The import failed", {});
    }
  }
}

}  // namespace vantu::transfer
