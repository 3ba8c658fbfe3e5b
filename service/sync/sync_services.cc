#include "sync/sync_services.h"

#include "sync/remote_destinations.h"

namespace vantu::sync {

SyncServices::SyncServices(store::Database& db, const auth::Sealer& sealer, const NotionSettings& notion,
                           const ReadwiseSettings& readwise, work::WorkQueue& queue)
    : standIn_(db) {
  if (!notion.clientId.empty()) {
    notionApi_ = std::make_unique<NotionApi>(notion);
    notion_ = std::make_unique<NotionDestination>(db, sealer, *notionApi_, queue);
  }
  if (!readwise.api.empty()) {
    readwiseApi_ = std::make_unique<ReadwiseApi>(readwise.api);
    readwise_ = std::make_unique<ReadwiseDestination>(db, sealer, *readwiseApi_, queue);
  }
}

}  // namespace vantu::sync
