// Cards stay in the recycle bin for 30 days, then go for good with their marks and the files
// only they used. The purge runs when the service starts and once a day after that.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "files/blob_store.h"
#include "store/database.h"

namespace vantu::work {

inline constexpr std::int64_t kRecycleKeepMs = 30LL * 24 * 60 * 60 * 1000;

// Milliseconds since the epoch; tests pass their own.
using Clock = std::function<std::int64_t()>;

// One pass at `nowMs`: returns how many cards went.
std::int64_t purgeExpiredRecycled(store::Database& db, const files::BlobStore& blobs, std::int64_t nowMs);

// Deletes blobs a purge left without a file row. Rows go first: a blob left behind by a failed
// removal is only wasted space, never a dangling row.
void removeBlobs(const files::BlobStore& blobs, const std::vector<std::string>& hashes);

class RecyclePurge {
 public:
  RecyclePurge(store::Database& db, const files::BlobStore& blobs, Clock clock,
               std::chrono::milliseconds interval = std::chrono::hours(24));
  ~RecyclePurge();
  RecyclePurge(const RecyclePurge&) = delete;
  RecyclePurge& operator=(const RecyclePurge&) = delete;

  // Purges at once on its own thread, then every interval until stopped.
  void start();
  // Waits for a running pass; safe to call twice.
  void stop();

 private:
  void run();

  store::Database& db_;
  const files::BlobStore& blobs_;
  Clock clock_;
  std::chrono::milliseconds interval_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace vantu::work
