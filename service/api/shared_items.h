// What a share shows to people other than its owner: read by the share endpoints and by the
// public share page alike, so both expose exactly the same item.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "api/backend.h"
#include "store/marks.h"
#include "store/shares.h"

namespace httplib {
struct Request;
}

namespace vantu::api {

// The shared card, and the mark when a mark was shared; read as its owner sees it.
struct SharedItem {
  store::Card card;
  std::optional<store::Mark> mark;
};

// Nothing when access is off or the item is gone.
[[nodiscard]] std::optional<SharedItem> sharedItem(Backend& backend, const store::Share& share);
// The owner's own marks of the shared card as the share lets others see them (notes blanked
// unless shown).
[[nodiscard]] std::vector<store::Mark> visibleMarks(Backend& backend, const store::Share& share, std::int64_t cardId);
// The public name of a sharer: the chosen nickname only, never an address or number.
[[nodiscard]] std::string authorName(Backend& backend, std::int64_t userId);

// Path of the public share page; the name follows it.
inline constexpr const char* kSharePagePath = "/shared/";
// The public address of a share as the request reached the service; empty when the request
// names no usable host.
[[nodiscard]] std::string shareAddress(const httplib::Request& request, const std::string& name);

}  // namespace vantu::api
