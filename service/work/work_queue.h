// Background work off the request threads: a fixed number of worker threads
// taking jobs by priority, then in the order they came. Stopping drops what
// is still queued and waits for running jobs, which look at stopping() (or
// sleep through sleepFor) to end early.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <string>
#include <thread>
#include <vector>

namespace vantu::work {

enum class Priority { High = 0, Normal = 1, Low = 2 };

class WorkQueue {
 public:
  using Job = std::function<void()>;

  WorkQueue(std::string name, unsigned workers, std::size_t capacity);
  ~WorkQueue();
  WorkQueue(const WorkQueue&) = delete;
  WorkQueue& operator=(const WorkQueue&) = delete;

  // False when the queue is full or stopping; the job is then not run.
  bool push(Job job, Priority priority = Priority::Normal);
  // Drops queued jobs and joins the workers; safe to call twice.
  void stop();
  [[nodiscard]] bool stopping() const;
  // Waits up to `duration`; false when the queue began stopping meanwhile.
  bool sleepFor(std::chrono::milliseconds duration);

 private:
  struct Entry {
    Priority priority;
    std::uint64_t sequence;
    Job job;
    bool operator<(const Entry& other) const {
      // std::priority_queue puts the largest first: lower priority values and earlier sequences win.
      if (priority != other.priority) return priority > other.priority;
      return sequence > other.sequence;
    }
  };
  void run();

  std::string name_;
  std::size_t capacity_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;      // a job came, or stopping
  std::condition_variable stopWake_;  // stopping, for sleepers
  std::priority_queue<Entry> jobs_;
  std::uint64_t sequence_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace vantu::work
