// Smart-folder conditions as requests carry them, shared by the smart-folder
// endpoints and the smart-folder card lists.
#pragma once

#include "api/list_params.h"
#include "store/smart_folders.h"

namespace vantu::api {

// The smart-folder fields that are present; problems go to the params' failure.
[[nodiscard]] store::SmartFolderEdit readSmartFolderEdit(http::Params& params);
// The list parameters narrowed by the conditions of the smart folder `aisearchId`
// (-2004 when it is not the user's).
[[nodiscard]] std::expected<store::CardQuery, http::Failure> readSmartFolderQuery(Backend& backend, http::Call& call,
                                                                                  ListForm form);

}  // namespace vantu::api
