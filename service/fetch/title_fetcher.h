// Fetches the titles of newly saved links in the background: http and https
// only, with time and size limits. A failure leaves the address as the title.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "store/database.h"

namespace vantu::fetch {

struct FetchLimits {
  long timeoutSeconds = 10;
  std::size_t maxBytes = 1 << 20;
};

// Downloads `url` and returns its <title>; nullopt on any failure.
[[nodiscard]] std::optional<std::string> fetchTitle(const std::string& url, const FetchLimits& limits);

class TitleFetcher {
 public:
  TitleFetcher(store::Database& db, FetchLimits limits = {});
  ~TitleFetcher();
  TitleFetcher(const TitleFetcher&) = delete;
  TitleFetcher& operator=(const TitleFetcher&) = delete;

  // The card's title is replaced only if it still reads `currentTitle` then.
  void enqueue(std::int64_t userId, std::int64_t cardId, std::string url, std::string currentTitle);

 private:
  struct Job {
    std::int64_t userId;
    std::int64_t cardId;
    std::string url;
    std::string currentTitle;
  };
  void run();

  store::Database& db_;
  FetchLimits limits_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace vantu::fetch
