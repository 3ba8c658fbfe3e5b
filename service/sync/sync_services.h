// Who answers for Notion and Readwise: the services themselves when the deployment configures
// them, the stand-ins of this service otherwise.
#pragma once

#include <memory>

#include <vantu/service.h>

#include "auth/credentials.h"
#include "sync/notion_api.h"
#include "sync/readwise_api.h"
#include "sync/sync_worker.h"

namespace vantu::sync {

class SyncServices {
 public:
  // `queue` runs the sync jobs that call Notion and Readwise.
  SyncServices(store::Database& db, const auth::Sealer& sealer, const NotionSettings& notion,
               const ReadwiseSettings& readwise, work::WorkQueue& queue);

  // Nothing when the stand-in plays it.
  [[nodiscard]] const NotionApi* notionApi() const { return notionApi_.get(); }
  [[nodiscard]] const ReadwiseApi* readwiseApi() const { return readwiseApi_.get(); }
  [[nodiscard]] SyncDestination& notion() { return notion_ ? *notion_ : standIn_; }
  [[nodiscard]] SyncDestination& readwise() { return readwise_ ? *readwise_ : standIn_; }

 private:
  StandInDestination standIn_;
  std::unique_ptr<NotionApi> notionApi_;
  std::unique_ptr<ReadwiseApi> readwiseApi_;
  std::unique_ptr<SyncDestination> notion_;
  std::unique_ptr<SyncDestination> readwise_;
};

}  // namespace vantu::sync
