#include "transfer/import_worker.h"

#include <malloc.h>

#include <chrono>
#include <memory>

#include <spdlog/spdlog.h>

#include "store/imports.h"
#include "transfer/link_files.h"

namespace vantu::transfer {
namespace {

constexpr auto kProgressInterval = std::chrono::milliseconds(250);

}  // namespace

ImportWorker::ImportWorker(store::Database& db, work::WorkQueue& queue, fetch::PageWorker& pages,
                           socket::EventHub& events)
    : db_(db), queue_(queue), pages_(pages), events_(events) {
  store::failInterruptedImports(db_);
}

ImportWorker::~ImportWorker() { store::failInterruptedImports(db_); }

void ImportWorker::enqueue(std::int64_t userId, std::int64_t taskId, std::string file) {
  auto bytes = std::make_shared<std::string>(std::move(file));
  if (!queue_.push([this, userId, taskId, bytes] { run(userId, taskId, *bytes); })) {
    store::finishImportTask(db_, taskId, "The import failed", {});
  }
}

void ImportWorker::run(std::int64_t userId, std::int64_t taskId, std::string& file) {
  bool stopped = false;
  // Progress is a write of its own: a few a second are enough for the client's poll.
  auto recorded = std::chrono::steady_clock::time_point{};
  try {
    store::ImportWriter writer(db_, userId, [&](const store::ImportCounts& sofar) {
      if (const auto now = std::chrono::steady_clock::now(); now - recorded >= kProgressInterval) {
        store::recordImportProgress(db_, taskId, sofar);
        recorded = now;
      }
      stopped = queue_.stopping();
      return !stopped;
    });
    readLinkFile(file, {[&](std::string name) { return writer.folderStart(name); }, [&] { return writer.folderEnd(); },
                        [&](store::LinkEntry link) { return writer.link(std::move(link)); }});
    if (!stopped && writer.finish()) {
      store::finishImportTask(db_, taskId, "success", writer.counts());
      // The user's windows load the new cards at once; the importing one follows its task.
      if (writer.counts().imported > 0) {
        events_.publish({userId, kCardsImportedEvent, {{"imported", writer.counts().imported}}, {}});
      }
    }
  } catch (const std::exception& e) {
    spdlog::error("import task {} failed: {}", taskId, e.what());
    store::finishImportTask(db_, taskId, "The import failed", {});
  }
  // A large file leaves many freed pieces behind: give them back to the system.
  std::string().swap(file);
  malloc_trim(0);
  pages_.resume();
}

}  // namespace vantu::transfer
