/*
 * Runs jobs on worker threads started in the constructor, all sharing one priority queue, a stop
 * flag and a mutex. push adds a job under the lock and wakes one worker. run takes the best entry,
 * releases the lock and runs the job. stop clears the queue, wakes both workers and sleepers, and
 * joins the workers.
 */
#include "work/work_queue.h"

#include <spdlog/spdlog.h>

namespace vantu::work {

WorkQueue::WorkQueue(std::string name, unsigned workers, std::size_t capacity)
    : name_(std::move(name)), capacity_(capacity) {
  // Workers start here and touch members at once; workers_ is declared last, so every other member
  // is already built.
  for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { run(); });
}

WorkQueue::~WorkQueue() { stop(); }

bool WorkQueue::push(Job job, Priority priority) {
  {
    std::scoped_lock lock(mutex_);
    if (stopping_) return false;
    if (jobs_.size() >= capacity_) {
      spdlog::warn("the {} queue is full; a job was not queued", name_);
      return false;
    }
    // The rising sequence keeps equal priorities in push order: Low#0, Normal#1, Normal#2 run as
    // Normal#1, Normal#2, Low#0.
    jobs_.push(Entry{priority, sequence_++, std::move(job)});
  }
  wake_.notify_one();
  return true;
}

void WorkQueue::stop() {
  {
    std::scoped_lock lock(mutex_);
    // A second call finds the flag set and no workers left, and returns.
    if (stopping_ && workers_.empty()) return;
    stopping_ = true;
    jobs_ = {};
  }
  wake_.notify_all();
  stopWake_.notify_all();
  for (auto& worker : workers_) {
    if (worker.joinable()) worker.join();
  }
  workers_.clear();
}

bool WorkQueue::stopping() const {
  std::scoped_lock lock(mutex_);
  return stopping_;
}

bool WorkQueue::sleepFor(std::chrono::milliseconds duration) {
  std::unique_lock lock(mutex_);
  // wait_for returns the predicate, so a full wait gives true here and a stop gives false.
  return !stopWake_.wait_for(lock, duration, [this] { return stopping_; });
}

void WorkQueue::run() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      // top() is const; the entry is popped right after its job is moved out.
      job = std::move(const_cast<Entry&>(jobs_.top()).job);
      jobs_.pop();
    }
    try {
      job();
    } catch (const std::exception& e) {
      spdlog::error("a {} job failed: {}", name_, e.what());
    }
  }
}

}  // namespace vantu::work
