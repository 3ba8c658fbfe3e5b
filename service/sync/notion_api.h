// Notion's public API as a deployment's integration uses it: the authorisation code exchanged
// for a workspace's token, the databases shared with the integration, and pages written there.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <vantu/service.h>

#include "auth/credentials.h"
#include "store/integrations.h"
#include "store/sync_items.h"
#include "sync/web_api.h"

namespace vantu::sync {

struct NotionGrant {
  std::string accessToken;
  std::string workspaceName;
};

struct NotionDatabase {
  std::string id;
  std::string name;
};

// Where a page's title and address go in a database: its title property, and its first
// property of the address type if it has one.
struct NotionShape {
  std::string titleProperty;
  std::string urlProperty;
};

// The workspace's access token at Notion itself; nothing for a workspace the stand-in connected.
[[nodiscard]] std::optional<std::string> notionToken(const auth::Sealer& sealer, const store::NotionSync& connection);

// Notion's ids are UUIDs, with or without dashes; nothing else is put into an address.
[[nodiscard]] bool validNotionId(std::string_view id);

// The page an item becomes: its title (and address) as properties, its text as blocks.
[[nodiscard]] json notionPage(const std::string& databaseId, const NotionShape& shape, const store::SyncItem& item);

class NotionApi {
 public:
  explicit NotionApi(NotionSettings settings);

  // Where the user is sent to allow access; Notion comes back to the redirect address with
  // `code` and this `state`.
  [[nodiscard]] std::string authorizeUrl(const std::string& state) const;
  [[nodiscard]] std::expected<NotionGrant, std::string> exchangeCode(const std::string& code) const;
  [[nodiscard]] std::expected<std::vector<NotionDatabase>, std::string> databases(const std::string& token) const;
  [[nodiscard]] std::expected<NotionShape, std::string> shape(const std::string& token, const std::string& databaseId,
                                                              work::WorkQueue* queue = nullptr) const;
  // The new page's id.
  [[nodiscard]] std::expected<std::string, std::string> createPage(const std::string& token,
                                                                   const std::string& databaseId,
                                                                   const NotionShape& shape,
                                                                   const store::SyncItem& item,
                                                                   work::WorkQueue* queue) const;
  // A page the user removed already counts as archived.
  [[nodiscard]] std::expected<void, std::string> archivePage(const std::string& token, const std::string& pageId,
                                                             work::WorkQueue* queue) const;

 private:
  [[nodiscard]] std::vector<std::string> headers(const std::string& token) const;

  NotionSettings settings_;
  WebApi api_;
};

}  // namespace vantu::sync
