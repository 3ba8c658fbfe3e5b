/*
 * Runs queued handler tasks on a fixed set of threads. tryPost adds a task under the mutex and
 * wakes one worker. stop sets stopping_, wakes all workers and joins them, while workers keep
 * taking tasks until the queue is empty, so work already accepted still runs.
 */
#include "http/handler_pool.h"

#include <spdlog/spdlog.h>

namespace vantu::http {

HandlerPool::HandlerPool(std::size_t workers, std::size_t maxQueued) : maxQueued_(maxQueued) {
  threads_.reserve(workers);
  for (std::size_t i = 0; i < workers; ++i) threads_.emplace_back([this] { run(); });
}

HandlerPool::~HandlerPool() { stop(); }

bool HandlerPool::tryPost(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || queue_.size() >= maxQueued_) return false;
    queue_.push_back(std::move(task));
  }
  ready_.notify_one();
  return true;
}

void HandlerPool::stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
  }
  ready_.notify_all();
  for (auto& thread : threads_) thread.join();
}

void HandlerPool::run() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // The queue is empty here only once stopping_ is set, so a worker exits only after the queue
      // has drained.
      if (queue_.empty()) return;
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    try {
      task();
    } catch (const std::exception& e) {
      // Handlers catch their own failures; this is the last guard for a worker.
      spdlog::error("request worker: {}", e.what());
    }
  }
}

}  // namespace vantu::http
