#include "sync/sync_worker.h"

#include <spdlog/spdlog.h>

namespace vantu::sync {
namespace {

constexpr const char* kInterrupted = "The sync was interrupted; please try again.";

// What a target sends and where; nothing when it is no longer connected or enabled.
struct Batch {
  std::string destination;
  std::vector<store::SyncItem> items;
};

std::optional<Batch> gather(store::Database& db, std::int64_t userId, store::SyncTarget target) {
  if (target == store::SyncTarget::Readwise) {
    if (!store::readwiseSync(db, userId)) return std::nullopt;
    return Batch{"readwise", store::marksToSync(db, userId)};
  }
  const auto notion = store::notionSync(db, userId);
  if (!notion) return std::nullopt;
  const bool cards = target == store::SyncTarget::NotionCollections;
  const auto& kind = cards ? notion->collections : notion->annotations;
  if (!kind.enable) return std::nullopt;
  auto items = cards ? store::cardsToSync(db, userId, {notion->syncAll, notion->starTarget, notion->groupIds})
                     : store::marksToSync(db, userId);
  return Batch{"notion:" + kind.databaseId, std::move(items)};
}

}  // namespace

std::expected<void, std::string> StandInDestination::send(std::int64_t userId, const std::string& destination,
                                                          const std::vector<store::SyncItem>& items, bool replace) {
  store::storeStandInItems(db_, userId, destination, items, replace);
  return {};
}

void SyncWorker::enqueue(std::int64_t userId, store::SyncTarget target, bool replace) {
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
  for (const auto& pending : store::pendingSyncs(db_)) enqueue(pending.userId, pending.target);
}

void SyncWorker::run(std::int64_t userId, store::SyncTarget target, bool replace) {
  auto batch = gather(db_, userId, target);
  if (!batch) return;  // disconnected meanwhile
  if (auto sent = destination_.send(userId, batch->destination, batch->items, replace); !sent) {
    store::failSync(db_, userId, target, sent.error(), store::nowMs());
    return;
  }
  store::finishSync(db_, userId, target, static_cast<std::int64_t>(batch->items.size()), store::nowMs());
}

}  // namespace vantu::sync
