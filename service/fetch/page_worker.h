// Turns saved links into readable cards in the background: fetches the page,
// extracts the article, stores a snapshot and marks the card finished. A few
// pages at a time, never two fetches to one host closer than the spacing.
// The user's site lists decide: never parse, or parse even what does not read
// like an article.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "fetch/web_fetch.h"
#include "files/blob_store.h"
#include "store/database.h"
#include "store/page_work.h"
#include "work/work_queue.h"

namespace vantu::fetch {

struct PageLimits {
  long timeoutSeconds = 20;
  std::size_t maxBytes = 10 << 20;
  long maxRedirects = 8;
  std::chrono::milliseconds hostSpacing{1000};
};

inline constexpr unsigned kPageWorkers = 3;
// Upload kind of stored snapshots.
inline constexpr int kSnapshotFileKind = 2;

class PageWorker {
 public:
  PageWorker(store::Database& db, const files::BlobStore& blobs, work::WorkQueue& queue, AddressScope scope,
             PageLimits limits = {});

  // A link just saved: ahead of links waiting from an import or an earlier run.
  void enqueue(std::int64_t cardId);
  // Queues every unfinished card (at start, and after an import), behind saved links.
  void resume();

 private:
  void sweep(std::int64_t afterId);
  void process(std::int64_t cardId);
  store::PageOutcome build(const store::PageJob& job);
  // Waits for the host's turn; false when the service is stopping.
  bool waitForHost(const std::string& host);
  std::string storeSnapshot(const store::PageJob& job, const std::string& html);
  void release(std::int64_t cardId);

  store::Database& db_;
  const files::BlobStore& blobs_;
  work::WorkQueue& queue_;
  AddressScope scope_;
  PageLimits limits_;
  std::mutex mutex_;
  std::set<std::int64_t> queued_;  // cards queued or in work, so none is done twice at once
  std::map<std::string, std::chrono::steady_clock::time_point> nextStart_;
  bool sweeping_ = false;
  bool sweepAgain_ = false;
};

}  // namespace vantu::fetch
