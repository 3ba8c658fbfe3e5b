// Generates insights in the background, one card at a time, so asking for one
// never holds up the request: the card's insight reads NotReady until done.
#pragma once

#include <cstdint>

#include "store/database.h"
#include "work/work_queue.h"

namespace vantu::ai {

// Below this many characters of article text there is nothing worth summarising.
inline constexpr std::size_t kMinInsightChars = 200;

class InsightWorker {
 public:
  InsightWorker(store::Database& db, work::WorkQueue& queue) : db_(db), queue_(queue) {}

  // The insight row must already be NotReady (store::requestInsight).
  void enqueue(std::int64_t userId, std::int64_t cardId);

 private:
  void generate(std::int64_t userId, std::int64_t cardId);

  store::Database& db_;
  work::WorkQueue& queue_;
};

}  // namespace vantu::ai
