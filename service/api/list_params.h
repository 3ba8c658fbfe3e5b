// The list parameters every card list and search takes, read into a query.
#pragma once

#include "api/backend.h"
#include "store/card_query.h"

namespace vantu::api {

inline constexpr std::int64_t kListPageSize = 30;
inline constexpr std::int64_t kMaxPageSize = 100;
inline constexpr std::int64_t kSearchPageDefault = 50;

enum class ListForm {
  ByDate,  // cursor form: lastBookmarkId, creation order
  Query,   // paged form: orderType and page
};

// Reads the parameters and checks the folder they name: -2004 when it is missing,
// or archived while the request is not for archived cards.
[[nodiscard]] std::expected<store::CardQuery, http::Failure> readListQuery(Backend& backend, http::Call& call,
                                                                           ListForm form);
// The envelope of one page of cards: data plus totalCounts and pageCount.
[[nodiscard]] http::Reply pageReply(const store::CardPage& page, std::int64_t pageSize);

}  // namespace vantu::api
