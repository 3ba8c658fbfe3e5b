/*
 * Runs one background thread that drains a bounded queue of title jobs. enqueue adds a job under
 * the mutex and wakes the thread. run pops one job at a time and fetches the page with libcurl
 * outside the lock. A found title, clipped to 500 characters, is stored through the card store.
 * Destruction sets the stop flag, wakes the thread and joins it, so jobs still queued then are
 * dropped.
 */
#include "fetch/title_fetcher.h"

#include <curl/curl.h>
#include <spdlog/spdlog.h>

#include "fetch/html_text.h"
#include "http/params.h"
#include "store/cards.h"

namespace vantu::fetch {
namespace {

constexpr std::size_t kMaxTitleChars = 500;
constexpr std::size_t kMaxQueued = 1000;

struct Body {
  std::string text;
  std::size_t limit;
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  const std::size_t n = size * count;
  // Returning fewer bytes than given makes libcurl fail the transfer, so an oversized body is
  // never held. With the default 1 MiB limit, the chunk that would take text past 1048576 bytes
  // ends the transfer.
  if (body->text.size() + n > body->limit) return 0;  // aborts the transfer
  body->text.append(data, n);
  return n;
}

std::string clip(std::string title) {
  if (http::countChars(title) <= kMaxTitleChars) return title;
  std::size_t chars = 0, i = 0;
  for (; i < title.size(); ++i) {
    // Only bytes not of the form 10xxxxxx start a UTF-8 character, and chars is counted only on
    // those bytes. The loop therefore stops at the first byte of the 501st character, and the
    // resize keeps 500 whole characters.
    if ((static_cast<unsigned char>(title[i]) & 0xC0) != 0x80 && chars++ == kMaxTitleChars) break;
  }
  title.resize(i);
  return title;
}

}  // namespace

std::optional<std::string> fetchTitle(const std::string& url, const FetchLimits& limits) {
  if (!url.starts_with("http://") && !url.starts_with("https://")) return std::nullopt;
  CURL* curl = curl_easy_init();
  if (!curl) return std::nullopt;
  Body body{{}, limits.maxBytes};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.timeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Vantu/1 (title fetch)");
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  const CURLcode result = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  if (result != CURLE_OK || status < 200 || status >= 300) return std::nullopt;
  auto title = pageTitle(body.text);
  if (!title) return std::nullopt;
  return clip(std::move(*title));
}

// worker_ is the last member, so the thread starts only after the mutex, queue and flag exist.
TitleFetcher::TitleFetcher(store::Database& db, FetchLimits limits)
    : db_(db), limits_(limits), worker_([this] { run(); }) {}

TitleFetcher::~TitleFetcher() {
  {
    std::scoped_lock lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void TitleFetcher::enqueue(std::int64_t userId, std::int64_t cardId, std::string url,
                           std::string currentTitle) {
  {
    std::scoped_lock lock(mutex_);
    // A bounded queue: past it, cards keep their address as title rather than
    // letting a burst of saves hold unbounded memory.
    if (jobs_.size() >= kMaxQueued) {
      spdlog::warn("title fetch queue full; card {} keeps its address as title", cardId);
      return;
    }
    jobs_.push_back(Job{userId, cardId, std::move(url), std::move(currentTitle)});
  }
  wake_.notify_one();
}

void TitleFetcher::run() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // The stop flag is checked before the queue, so jobs left at destruction are never fetched.
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    auto title = fetchTitle(job.url, limits_);
    if (!title) {
      spdlog::info("no title fetched for card {}", job.cardId);
      continue;
    }
    try {
      store::applyFetchedTitle(db_, job.userId, job.cardId, job.currentTitle, *title);
    } catch (const std::exception& e) {
      spdlog::warn("cannot store the fetched title of card {}: {}", job.cardId, e.what());
    }
  }
}

}  // namespace vantu::fetch
