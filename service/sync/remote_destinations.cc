#include "sync/remote_destinations.h"

#include <map>
#include <utility>

namespace vantu::sync {
namespace {

constexpr std::size_t kHighlightsPerRequest = 100;
constexpr const char* kReconnect = " Please connect it again.";

using ItemKey = std::pair<std::string, std::int64_t>;

}  // namespace

std::expected<void, std::string> NotionDestination::send(std::int64_t userId, const SyncBatch& batch) {
  const auto connection = store::notionSync(db_, userId);
  if (!connection) return {};  // disconnected meanwhile
  // A workspace connected while the service played Notion has no token at Notion itself.
  auto token = sealer_.open(connection->sealedToken);
  if (connection->sealedToken.empty() || !token) {
    return std::unexpected(std::string("Notion is not connected to this service.") + kReconnect);
  }
  const std::string databaseId = batch.destination.substr(std::string_view("notion:").size());
  auto shape = api_.shape(*token, databaseId, &queue_);
  if (!shape) return std::unexpected(shape.error());

  std::map<ItemKey, store::RemoteItem> sent;
  for (auto& item : store::remoteItems(db_, userId, batch.destination)) {
    // Cards and marks may share a database; each run looks after its own kind.
    if (item.kind == batch.kind) sent.emplace(ItemKey{item.kind, item.itemId}, std::move(item));
  }
  const auto archive = [&](const store::RemoteItem& page) -> std::expected<void, std::string> {
    if (auto archived = api_.archivePage(*token, page.remoteId, &queue_); !archived) return archived;
    store::forgetRemoteItem(db_, userId, batch.destination, page.remoteId);
    return {};
  };

  for (const auto& item : batch.items) {
    const auto previous = sent.find({item.kind, item.id});
    if (previous != sent.end()) {
      const bool current = previous->second.updateTime == item.updateTime && !batch.replace;
      if (!current) {
        if (auto archived = archive(previous->second); !archived) return archived;
      }
      sent.erase(previous);
      if (current) continue;
    }
    auto page = api_.createPage(*token, databaseId, *shape, item, &queue_);
    if (!page) return std::unexpected(page.error());
    store::recordRemoteItem(db_, userId, batch.destination, {*page, item.kind, item.id, item.updateTime});
  }
  // Left over: pages of cards and marks no longer synced.
  for (const auto& [key, page] : sent) {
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
  for (std::size_t start = 0; start < highlights.size(); start += kHighlightsPerRequest) {
    const auto end = std::min(highlights.size(), start + kHighlightsPerRequest);
    auto ids = api_.sendHighlights(*token,
                                   {highlights.begin() + static_cast<std::ptrdiff_t>(start),
                                    highlights.begin() + static_cast<std::ptrdiff_t>(end)},
                                   &queue_);
    if (!ids) return std::unexpected(ids.error());
    for (const auto& id : *ids) store::recordRemoteItem(db_, userId, batch.destination, {id, "", 0, 0});
  }
  return {};
}

}  // namespace vantu::sync
