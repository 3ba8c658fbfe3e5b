// Writes parsed bookmark files into libraries on a background thread, one at a
// time, keeping the task record the client polls up to date.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

#include "store/bookmark_tree.h"
#include "store/database.h"

namespace vantu::transfer {

class ImportWorker {
 public:
  explicit ImportWorker(store::Database& db);
  // Stops between transactions; an unfinished task is recorded as interrupted.
  ~ImportWorker();
  ImportWorker(const ImportWorker&) = delete;
  ImportWorker& operator=(const ImportWorker&) = delete;

  void enqueue(std::int64_t userId, std::int64_t taskId, store::FolderEntry root);

 private:
  struct Job {
    std::int64_t userId;
    std::int64_t taskId;
    store::FolderEntry root;
  };
  void run();

  store::Database& db_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace vantu::transfer
