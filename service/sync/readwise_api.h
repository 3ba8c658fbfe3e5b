// Readwise's highlight API, as its access tokens use it: the token checked, highlights sent (and
// taken back on a reset).
#pragma once

#include <expected>
#include <string>
#include <vector>

#include "store/sync_items.h"
#include "sync/web_api.h"

namespace vantu::sync {

// The highlight a mark becomes; nothing for a mark without text, which Readwise refuses.
[[nodiscard]] std::optional<json> readwiseHighlight(const store::SyncItem& mark);

class ReadwiseApi {
 public:
  explicit ReadwiseApi(std::string address);

  // False when Readwise does not know the token.
  [[nodiscard]] std::expected<bool, std::string> tokenValid(const std::string& token) const;
  // The ids of the highlights Readwise made or updated; it keeps one of each passage per source.
  [[nodiscard]] std::expected<std::vector<std::string>, std::string> sendHighlights(const std::string& token,
                                                                                    const std::vector<json>& highlights,
                                                                                    work::WorkQueue* queue) const;
  // A highlight the user deleted already counts as deleted.
  [[nodiscard]] std::expected<void, std::string> deleteHighlight(const std::string& token, const std::string& id,
                                                                 work::WorkQueue* queue) const;

 private:
  WebApi api_;
};

}  // namespace vantu::sync
