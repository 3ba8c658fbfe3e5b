/*
 * Queues one sync job per user and target on the work queue. Each job gathers the items, picks the
 * Notion or Readwise destination, and records either success with the item count or failure with
 * the destination's error. A job cut short while the queue is stopping records nothing, so it
 * stays pending and resume() queues it again at the next start.
 */
#include "sync/sync_worker.h"

#include <spdlog/spdlog.h>

namespace vantu::sync {
namespace {

constexpr const char* kInterrupted = "The sync was interrupted; please try again.";

// What a target sends and where; nothing when it is no longer connected or enabled.
std::optional<SyncBatch> gather(store::Database& db, std::int64_t userId, store::SyncTarget target, bool replace) {
  if (target == store::SyncTarget::Readwise) {
    if (!store::readwiseSync(db, userId)) return std::nullopt;
    return SyncBatch{"readwise", "mark", store::marksToSync(db, userId), replace};
  }
  const auto notion = store::notionSync(db, userId);
  if (!notion) return std::nullopt;
  const bool cards = target == store::SyncTarget::NotionCollections;
  // Collections sync cards and annotations sync marks, and each has its own database and enable
  // switch.
  const auto& kind = cards ? notion->collections : notion->annotations;
  if (!kind.enable) return std::nullopt;
  auto items = cards ? store::cardsToSync(db, userId, {notion->syncAll, notion->starTarget, notion->groupIds})
                     : store::marksToSync(db, userId);
  return SyncBatch{"notion:" + kind.databaseId, cards ? "card" : "mark", std::move(items), replace};
}

}  // namespace

std::expected<void, std::string> StandInDestination::send(std::int64_t userId, const SyncBatch& batch) {
  store::storeStandInItems(db_, userId, batch.destination, batch.items, batch.replace);
  return {};
}

void SyncWorker::enqueue(std::int64_t userId, store::SyncTarget target, bool replace) {
  // An exception thrown by the job is logged and recorded as an interrupted sync, so it ends as a
  // failure the user can see.
  const bool queued = queue_.push([this, userId, target, replace] {
    try {
      run(userId, target, replace);
    } catch (const std::exception& e) {
      spdlog::warn("a sync of user {} failed: {}", userId, e.what());
      store::failSync(db_, userId, target, kInterrupted, store::nowMs());
    }
  });
  if (!queued)
    store::failSync(db_, userId, target, "Too many syncs are waiting; please try again later.", store::nowMs());
}

void SyncWorker::resume() {
  // Each pending sync is queued again without replace.
  for (const auto& pending : store::pendingSyncs(db_)) enqueue(pending.userId, pending.target);
}

void SyncWorker::run(std::int64_t userId, store::SyncTarget target, bool replace) {
  auto batch = gather(db_, userId, target, replace);
  if (!batch) return;  // disconnected meanwhile
  auto& destination = target == store::SyncTarget::Readwise ? readwise_ : notion_;
  if (auto sent = destination.send(userId, *batch); !sent) {
    // Cut short by a stop: it stays pending and runs again at the next start.
    if (queue_.stopping()) return;
    store::failSync(db_, userId, target, sent.error(), store::nowMs());
    return;
  }
  // The count covers every item gathered, whether or not the destination sent each one.
  store::finishSync(db_, userId, target, static_cast<std::int64_t>(batch->items.size()), store::nowMs());
}

}  // namespace vantu::sync
