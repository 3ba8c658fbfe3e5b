/*
 * Sends a SyncBatch to Notion or Readwise and records each page or highlight made there in the
 * store under the batch's destination. NotionDestination matches earlier pages to items by item id
 * and update time, recreates the changed ones and archives the leftovers. ReadwiseDestination
 * first deletes every recorded highlight when the batch replaces, then posts the marks in chunks.
 * Both pass the sync jobs' queue, so their calls wait out rate limits and end when the queue
 * stops.
 */
#include "sync/remote_destinations.h"

#include <map>

namespace vantu::sync {
namespace {

constexpr std::size_t kHighlightsPerRequest = 100;
constexpr const char* kReconnect = " Please connect it again.";

}  // namespace

std::expected<void, std::string> NotionDestination::send(std::int64_t userId, const SyncBatch& batch) {
  const auto connection = store::notionSync(db_, userId);
  if (!connection) return {};  // disconnected meanwhile
  const auto token = notionToken(sealer_, *connection);
  if (!token) {
    return std::unexpected(std::string("Notion is not connected to this service.") + kReconnect);
  }
  // The prefix "notion:" is seven characters long, so "notion:abc" yields the database id "abc".
  const std::string databaseId = batch.destination.substr(std::string_view("notion:").size());
  auto shape = api_.shape(*token, databaseId, &queue_);
  if (!shape) return std::unexpected(shape.error());

  // The pages made before, by item id. Cards and marks may share a database; each run looks
  // after its own kind.
  std::map<std::int64_t, store::RemoteItem> sent;
  for (auto& page : store::remoteItems(db_, userId, batch.destination)) {
    if (page.kind == batch.kind) sent.emplace(page.itemId, std::move(page));
  }
  // A page's record is forgotten only after Notion confirms the archive, so a failed archive is
  // tried again on the next run.
  const auto archive = [&](const store::RemoteItem& page) -> std::expected<void, std::string> {
    if (auto archived = api_.archivePage(*token, page.remoteId, &queue_); !archived) return archived;
    store::forgetRemoteItem(db_, userId, batch.destination, page.remoteId);
    return {};
  };

  for (const auto& item : batch.items) {
    if (const auto previous = sent.find(item.id); previous != sent.end()) {
      const store::RemoteItem page = std::move(previous->second);
      sent.erase(previous);
      if (page.updateTime == item.updateTime) continue;  // Notion shows this version already
      // The old page is archived before its replacement is made; if creation then fails, the
      // record is already gone, and the next run simply creates the page, leaving no duplicate.
      if (auto archived = archive(page); !archived) return archived;
    }
    auto page = api_.createPage(*token, databaseId, *shape, item, &queue_);
    if (!page) return std::unexpected(page.error());
    // Each page is recorded as soon as it exists, so an interrupted run skips it on resume.
    store::recordRemoteItem(db_, userId, batch.destination, {*page, item.kind, item.id, item.updateTime});
  }
  // Left over: pages of cards and marks no longer synced.
  for (const auto& [id, page] : sent) {
    if (auto archived = archive(page); !archived) return archived;
  }
  return {};
}

std::expected<void, std::string> ReadwiseDestination::send(std::int64_t userId, const SyncBatch& batch) {
  const auto connection = store::readwiseSync(db_, userId);
  if (!connection) return {};
  auto token = sealer_.open(connection->sealedToken);
  if (!token) return std::unexpected(std::string("The Readwise token cannot be read.") + kReconnect);

  if (batch.replace) {
    for (const auto& highlight : store::remoteItems(db_, userId, batch.destination)) {
      if (auto deleted = api_.deleteHighlight(*token, highlight.remoteId, &queue_); !deleted) return deleted;
      store::forgetRemoteItem(db_, userId, batch.destination, highlight.remoteId);
    }
  }
  std::vector<json> highlights;
  for (const auto& mark : batch.items) {
    if (auto highlight = readwiseHighlight(mark)) highlights.push_back(std::move(*highlight));
  }
  // Highlights go in chunks of 100, so 250 of them are sent as requests of 100, 100 and 50.
  for (std::size_t start = 0; start < highlights.size(); start += kHighlightsPerRequest) {
    const auto end = std::min(highlights.size(), start + kHighlightsPerRequest);
    auto ids = api_.sendHighlights(*token,
                                   {highlights.begin() + static_cast<std::ptrdiff_t>(start),
                                    highlights.begin() + static_cast<std::ptrdiff_t>(end)},
                                   &queue_);
    if (!ids) return std::unexpected(ids.error());
    // Readwise's ids are recorded with no item id or kind, only so that a later reset can delete
    // them.
    for (const auto& id : *ids) store::recordRemoteItem(db_, userId, batch.destination, {id, "", 0, 0});
  }
  return {};
}

}  // namespace vantu::sync
