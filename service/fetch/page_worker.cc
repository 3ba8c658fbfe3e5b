/*
 * Fetches the web page behind each saved card on a shared work queue and records the result.
 * enqueue and a batched sweep both push process jobs, and queued_ keeps each card queued at most
 * once. build spaces requests per host, then fetches and decodes the page, takes a title, and
 * extracts an article unless the user's site lists forbid it. It finally stores a snapshot as a
 * blob plus a file row. finishPage is skipped while the queue is stopping, so an interrupted card
 * stays unfinished.
 */
#include "fetch/page_worker.h"

#include <spdlog/spdlog.h>

#include "fetch/html_text.h"
#include "files/grants.h"
#include "http/params.h"
#include "parse/address.h"
#include "parse/article.h"
#include "parse/charset.h"
#include "parse/snapshot.h"
#include "store/article_sites.h"
#include "store/cards.h"
#include "store/files.h"
#include "text/ascii.h"

namespace vantu::fetch {
namespace {

// A full batch makes sweep queue itself again after the last id.
constexpr int kSweepBatch = 200;
constexpr std::size_t kMaxTitleChars = 500;

enum class SiteRule { Default, Never, Always };

bool matches(const store::ArticleSite& site, const std::string& url, const std::string& host) {
  if (site.type == 2) {
    auto trimmed = [](std::string text) {
      while (text.ends_with('/')) text.pop_back();
      return text;
    };
    return trimmed(site.url) == trimmed(url);
  }
  // A domain entry may be written as a host or as an address on it.
  std::string domain = site.url.find("://") == std::string::npos ? ascii::lower(site.url) : parse::hostOf(site.url);
  while (domain.ends_with('/')) domain.pop_back();
  if (domain.starts_with("www.")) domain.erase(0, 4);
  return !domain.empty() && (host == domain || host.ends_with("." + domain));
}

// When the lists disagree, the allow list wins.
SiteRule siteRule(store::Database& db, std::int64_t userId, const std::string& url) {
  const std::string host = parse::hostOf(url);
  // The allow list is searched first, so an address on both lists gets Always.
  for (bool allow : {true, false}) {
    for (const auto& site : store::listArticleSites(db, userId, allow)) {
      if (matches(site, url, host)) return allow ? SiteRule::Always : SiteRule::Never;
    }
  }
  return SiteRule::Default;
}

bool isHtmlType(std::string_view mime) {
  // No type at all: the body decides (it must look like markup).
  return mime.empty() || mime == "text/html" || mime == "application/xhtml+xml";
}

std::string clipTitle(const std::string& title) { return std::string(http::firstChars(title, kMaxTitleChars)); }

}  // namespace

PageWorker::PageWorker(store::Database& db, const files::BlobStore& blobs, work::WorkQueue& queue, AddressScope scope,
                       PageLimits limits)
    : db_(db), blobs_(blobs), queue_(queue), scope_(scope), limits_(limits) {}

void PageWorker::enqueue(std::int64_t cardId) {
  {
    std::scoped_lock lock(mutex_);
    // A card already queued is not pushed twice.
    if (!queued_.insert(cardId).second) return;
  }
  // A refused push releases the card, so a later enqueue or sweep can queue it again.
  if (!queue_.push([this, cardId] { process(cardId); }, work::Priority::Normal)) release(cardId);
}

void PageWorker::resume() {
  {
    std::scoped_lock lock(mutex_);
    if (sweeping_) {
      sweepAgain_ = true;  // the running sweep may already be past new cards
      return;
    }
    sweeping_ = true;
  }
  // If the queue refuses the sweep, the flag is cleared so the next resume can try again.
  if (!queue_.push([this] { sweep(0); }, work::Priority::Low)) {
    std::scoped_lock lock(mutex_);
    sweeping_ = false;
  }
}

// Queues a batch of unfinished cards, then itself again behind them, so a
// large import never floods the queue.
void PageWorker::sweep(std::int64_t afterId) {
  const auto ids = store::unfinishedCards(db_, afterId, kSweepBatch);
  for (auto id : ids) {
    bool added = false;
    {
      std::scoped_lock lock(mutex_);
      added = queued_.insert(id).second;
    }
    // Cards already queued by enqueue are skipped here.
    if (added && !queue_.push([this, id] { process(id); }, work::Priority::Low)) release(id);
  }
  std::int64_t next = ids.empty() ? afterId : ids.back();
  // A short batch ends the pass. Example: 450 unfinished cards give batches of 200, 200 and 50;
  // the third stops.
  bool more = static_cast<int>(ids.size()) == kSweepBatch;
  {
    std::scoped_lock lock(mutex_);
    // A resume that arrived during the pass starts a fresh pass from id 0 instead of ending.
    if (!more && sweepAgain_) {
      sweepAgain_ = false;
      more = true;
      next = 0;
    }
    sweeping_ = more;
  }
  if (more && !queue_.push([this, next] { sweep(next); }, work::Priority::Low)) {
    std::scoped_lock lock(mutex_);
    sweeping_ = false;
  }
}

void PageWorker::release(std::int64_t cardId) {
  std::scoped_lock lock(mutex_);
  queued_.erase(cardId);
}

bool PageWorker::waitForHost(const std::string& host) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point start;
  {
    std::scoped_lock lock(mutex_);
    const auto now = Clock::now();
    // Each call reserves the next slot for its host, hostSpacing apart. Example: with 2 s spacing,
    // three calls at once wait 0, 2 and 4 s.
    auto& next = nextStart_[host];
    start = std::max(now, next);
    next = start + limits_.hostSpacing;
    // Forget hosts whose turn is long past, so the map stays small.
    if (nextStart_.size() > 1000) std::erase_if(nextStart_, [&](const auto& entry) { return entry.second < now; });
  }
  const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(start - Clock::now());
  // False, on a stop either before or during the wait, makes build give up the fetch.
  return wait.count() <= 0 ? !queue_.stopping() : queue_.sleepFor(wait);
}

void PageWorker::process(std::int64_t cardId) {
  auto job = store::pendingPage(db_, cardId);
  // A card with no pending job is only released.
  if (!job) {
    release(cardId);
    return;
  }
  const auto outcome = build(*job);
  // A stop cut the work short: the card stays unfinished for the next start.
  if (!queue_.stopping()) store::finishPage(db_, *job, outcome);
  release(cardId);
}

store::PageOutcome PageWorker::build(const store::PageJob& job) {
  store::PageOutcome outcome;
  // Every early return below carries this failed-snapshot marker.
  outcome.archiveName = store::kSnapshotFailed;
  const std::string host = parse::hostOf(job.url);
  // An empty host means the address is not a web address. A false wait means the queue is
  // stopping.
  if (host.empty() || !waitForHost(host)) {
    if (host.empty()) spdlog::info("card {}: page not fetched: not a web address", job.cardId);
    return outcome;
  }
  FetchRequest request;
  request.url = job.url;
  request.scope = scope_;
  request.timeoutSeconds = limits_.timeoutSeconds;
  request.maxBytes = limits_.maxBytes;
  request.maxRedirects = limits_.maxRedirects;
  request.userAgent = "Mozilla/5.0 (compatible; Vantu/1; +page saving)";
  request.acceptType = isHtmlType;
  // Lets a long fetch end as soon as the queue stops.
  request.cancelled = [this] { return queue_.stopping(); };
  auto response = fetchUrl(request);
  if (!response) {
    spdlog::info("card {}: page not fetched: {}", job.cardId, describe(response.error()));
    return outcome;
  }
  auto html = parse::toUtf8(response->body, response->contentType);
  // Decoding fails on an unknown encoding. A decoded body with no '<' is not treated as a page.
  if (!html || html->find('<') == std::string::npos) {
    spdlog::info("card {}: page not saved: {}", job.cardId, html ? "not an HTML page" : "unknown character encoding");
    return outcome;
  }
  // The raw body is no longer needed once the decoded copy exists, so its memory is freed before
  // the snapshot work.
  response->body.clear();
  if (job.refreshTitle) {
    if (auto title = pageTitle(*html)) outcome.title = clipTitle(*title);
  }
  // The rule uses the address after redirects, so the site lists match where the page really came
  // from.
  const SiteRule rule = siteRule(db_, job.userId, response->finalUrl);
  if (rule != SiteRule::Never) {
    // Always forces extraction. Default leaves the decision to the extractor.
    if (auto article = parse::extractArticle(*html, response->finalUrl, {.force = rule == SiteRule::Always})) {
      outcome.content = parse::readerPage(*article, response->finalUrl);
      outcome.plainText = std::move(article->text);
    } else {
      spdlog::info("card {}: no article found in the page", job.cardId);
    }
  }
  const parse::SnapshotLimits snapshotLimits;
  // Each resource fetch reuses the page request's scope, agent, redirects and cancel check. Only
  // images, fonts and CSS are accepted, each within maxResourceBytes.
  const auto loadResource = [&](const std::string& url) -> std::optional<parse::Resource> {
    FetchRequest resource = request;
    resource.url = url;
    // Example: a page time-out of 30 s gives resources 10 s; a shorter page time-out stays as it
    // is.
    resource.timeoutSeconds = std::min(limits_.timeoutSeconds, 10L);
    resource.maxBytes = snapshotLimits.maxResourceBytes;
    resource.acceptType = [](std::string_view mime) {
      return mime.starts_with("image/") || mime.starts_with("font/") || mime == "text/css" ||
             mime.starts_with("application/font") || mime == "application/x-font-woff";
    };
    auto fetched = fetchUrl(resource);
    if (!fetched) return std::nullopt;
    return parse::Resource{std::move(fetched->body), std::move(fetched->mime)};
  };
  outcome.archiveName =
      storeSnapshot(job, parse::buildSnapshot(*html, response->finalUrl, loadResource, snapshotLimits));
  return outcome;
}

std::string PageWorker::storeSnapshot(const store::PageJob& job, const std::string& html) {
  // The snapshot is stored as a blob first; the row below makes it a private file of the card's
  // user.
  auto blob = blobs_.put(html);
  if (!blob) {
    spdlog::warn("card {}: snapshot not stored: {}", job.cardId, blob.error());
    return store::kSnapshotFailed;
  }
  const store::FileRow row{"archive/" + files::newStorageKey("snapshot.html"),
                           job.userId,
                           "private",
                           kSnapshotFileKind,
                           "snapshot.html",
                           "text/html",
                           blob->size,
                           blob->hash};
  // The returned key becomes the card's archiveName. A failed insert gives the failure marker
  // instead.
  if (!store::insertFile(db_, row)) return store::kSnapshotFailed;
  return row.key;
}

}  // namespace vantu::fetch
