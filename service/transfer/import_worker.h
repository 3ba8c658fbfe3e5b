// Reads files of links into libraries in the background, one at a time, keeping the task record the client polls up to
// date; the imported links' pages are then fetched behind the links saved one by one.
#pragma once

#include <cstdint>
#include <string>

#include "fetch/page_worker.h"
#include "socket/event_hub.h"
#include "store/database.h"
#include "work/work_queue.h"

namespace vantu::transfer {

// Event of the socket channel for a finished import that added cards.
inline constexpr const char* kCardsImportedEvent = "cardsImported";

class ImportWorker {
 public:
  // `queue` runs one job at a time; a finished import is announced through `events`.
  ImportWorker(store::Database& db, work::WorkQueue& queue, fetch::PageWorker& pages, socket::EventHub& events);
  // An unfinished task is recorded as interrupted (the queue is stopped by then).
  ~ImportWorker();
  ImportWorker(const ImportWorker&) = delete;
  ImportWorker& operator=(const ImportWorker&) = delete;

  // `file` was checked to hold links (transfer::countLinks).
  void enqueue(std::int64_t userId, std::int64_t taskId, std::string file);

 private:
  void run(std::int64_t userId, std::int64_t taskId, std::string& file);

  store::Database& db_;
  work::WorkQueue& queue_;
  fetch::PageWorker& pages_;
  socket::EventHub& events_;
};

}  // namespace vantu::transfer
