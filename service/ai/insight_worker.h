// Generates insights in the background, one card at a time, so asking for one
// never holds up the request: the card's insight reads NotReady until done.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

#include "store/database.h"

namespace vantu::ai {

// Below this many characters of article text there is nothing worth summarising.
inline constexpr std::size_t kMinInsightChars = 200;

class InsightWorker {
 public:
  explicit InsightWorker(store::Database& db);
  ~InsightWorker();
  InsightWorker(const InsightWorker&) = delete;
  InsightWorker& operator=(const InsightWorker&) = delete;

  // The insight row must already be NotReady (store::requestInsight).
  void enqueue(std::int64_t userId, std::int64_t cardId);

 private:
  struct Job {
    std::int64_t userId;
    std::int64_t cardId;
  };
  void run();
  void generate(const Job& job);

  store::Database& db_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace vantu::ai
