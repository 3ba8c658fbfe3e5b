/*
 * Deletes recycle-bin cards older than the keep period, then removes the blobs their deletion left
 * unused. This runs once through purgeExpiredRecycled, or repeatedly on a RecyclePurge thread. The
 * thread and stop() share `stopping_` under `mutex_`, and the condition variable lets stop() cut a
 * wait short.
 */
#include "work/recycle_purge.h"

#include <filesystem>

#include <spdlog/spdlog.h>

#include "store/recycle.h"

namespace vantu::work {

void removeBlobs(const files::BlobStore& blobs, const std::vector<std::string>& hashes) {
  for (const auto& hash : hashes) {
    std::error_code ec;
    // The error_code overload reports failure instead of throwing, so a blob that cannot be
    // removed is logged and the rest are still tried.
    std::filesystem::remove(blobs.pathOf(hash), ec);
    if (ec) spdlog::warn("blob {} not removed: {}", hash, ec.message());
  }
}

std::int64_t purgeExpiredRecycled(store::Database& db, const files::BlobStore& blobs, std::int64_t nowMs) {
  // The cutoff is now minus 2,592,000,000 ms; at nowMs = 3,000,000,000 it is 408,000,000.
  const auto purged = store::purgeRecycledBefore(db, nowMs - kRecycleKeepMs);
  removeBlobs(blobs, purged.unusedBlobs);
  if (purged.cards > 0) {
    spdlog::info("recycle purge: {} cards, {} files removed", purged.cards, purged.unusedBlobs.size());
  }
  return purged.cards;
}

RecyclePurge::RecyclePurge(store::Database& db, const files::BlobStore& blobs, Clock clock,
                           std::chrono::milliseconds interval)
    : db_(db), blobs_(blobs), clock_(std::move(clock)), interval_(interval) {}

RecyclePurge::~RecyclePurge() { stop(); }

void RecyclePurge::start() {
  if (thread_.joinable()) return;
  thread_ = std::thread([this] { run(); });
}

void RecyclePurge::stop() {
  {
    std::scoped_lock lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void RecyclePurge::run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    // The lock is released during a pass so stop() can set the flag without waiting; stop() then
    // joins once the pass ends.
    lock.unlock();
    try {
      purgeExpiredRecycled(db_, blobs_, clock_());
    } catch (const std::exception& error) {
      // A locked or broken database is tried again at the next pass.
      spdlog::error("recycle purge failed: {}", error.what());
    }
    lock.lock();
    // The predicate ends the wait early when stop() sets the flag, and it also guards against
    // spurious wake-ups.
    wake_.wait_for(lock, interval_, [this] { return stopping_; });
  }
}

}  // namespace vantu::work
