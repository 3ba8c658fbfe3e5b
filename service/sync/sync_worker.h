// Runs Notion and Readwise syncs in the background, one at a time: binding records the sync as
// pending and queues it; the job gathers the user's cards or marks, hands them to the
// destination and records the outcome (time and count, or the error) that the info routes show.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "store/database.h"
#include "store/integrations.h"
#include "store/sync_items.h"
#include "work/work_queue.h"

namespace vantu::sync {

// What one sync run sends: every card or every mark (`kind`) the user syncs, to `destination`
// ("notion:<database id>" or "readwise"); `replace` drops what was sent there before (a
// Readwise reset).
struct SyncBatch {
  std::string destination;
  std::string kind;  // "card" or "mark"
  std::vector<store::SyncItem> items;
  bool replace = false;
};

// Where synced items go. The error is the text the user sees.
class SyncDestination {
 public:
  virtual ~SyncDestination() = default;
  [[nodiscard]] virtual std::expected<void, std::string> send(std::int64_t userId, const SyncBatch& batch) = 0;
};

// The local stand-ins of Notion and Readwise: what they receive is kept in the database.
class StandInDestination : public SyncDestination {
 public:
  explicit StandInDestination(store::Database& db) : db_(db) {}
  [[nodiscard]] std::expected<void, std::string> send(std::int64_t userId, const SyncBatch& batch) override;

 private:
  store::Database& db_;
};

class SyncWorker {
 public:
  SyncWorker(store::Database& db, work::WorkQueue& queue, SyncDestination& notion, SyncDestination& readwise)
      : db_(db), queue_(queue), notion_(notion), readwise_(readwise) {}

  // The sync must already be recorded as pending. `replace` drops what the destination held.
  void enqueue(std::int64_t userId, store::SyncTarget target, bool replace = false);
  // Queues every sync left pending by the last run.
  void resume();

 private:
  void run(std::int64_t userId, store::SyncTarget target, bool replace);

  store::Database& db_;
  work::WorkQueue& queue_;
  SyncDestination& notion_;
  SyncDestination& readwise_;
};

}  // namespace vantu::sync
