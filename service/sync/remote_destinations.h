// Notion and Readwise themselves as sync destinations. What a run made there is recorded item by
// item, so an interrupted run resumes without duplicates and a later run sends only what changed.
#pragma once

#include "auth/credentials.h"
#include "sync/notion_api.h"
#include "sync/readwise_api.h"
#include "sync/sync_worker.h"

namespace vantu::sync {

// A page per card or mark; a changed one replaces its page, a removed one archives it.
class NotionDestination : public SyncDestination {
 public:
  NotionDestination(store::Database& db, const auth::Sealer& sealer, const NotionApi& api, work::WorkQueue& queue)
      : db_(db), sealer_(sealer), api_(api), queue_(queue) {}
  [[nodiscard]] std::expected<void, std::string> send(std::int64_t userId, const SyncBatch& batch) override;

 private:
  store::Database& db_;
  const auth::Sealer& sealer_;
  const NotionApi& api_;
  work::WorkQueue& queue_;  // the sync jobs'
};

// Every mark as a highlight (Readwise keeps one of each); a reset deletes the ones sent before.
class ReadwiseDestination : public SyncDestination {
 public:
  ReadwiseDestination(store::Database& db, const auth::Sealer& sealer, const ReadwiseApi& api, work::WorkQueue& queue)
      : db_(db), sealer_(sealer), api_(api), queue_(queue) {}
  [[nodiscard]] std::expected<void, std::string> send(std::int64_t userId, const SyncBatch& batch) override;

 private:
  store::Database& db_;
  const auth::Sealer& sealer_;
  const ReadwiseApi& api_;
  work::WorkQueue& queue_;  // the sync jobs'
};

}  // namespace vantu::sync
