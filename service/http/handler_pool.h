// A fixed set of threads that run request handlers, with a bounded queue: past it,
// work is refused at once so the caller can answer 503 instead of queueing without end.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vantu::http {

class HandlerPool {
 public:
  HandlerPool(std::size_t workers, std::size_t maxQueued);
  ~HandlerPool();
  HandlerPool(const HandlerPool&) = delete;
  HandlerPool& operator=(const HandlerPool&) = delete;

  // False when the queue is full or the pool is stopping.
  [[nodiscard]] bool tryPost(std::function<void()> task);
  // Runs what is queued, then joins the threads. Safe to call twice.
  void stop();

 private:
  void run();

  std::size_t maxQueued_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace vantu::http
