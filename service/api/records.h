// Wire records: how cards, folders and users look in replies.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "store/accounts.h"
#include "store/cards.h"
#include "store/folders.h"
#include "store/marks.h"
#include "store/third_accounts.h"

namespace vantu::api {

[[nodiscard]] nlohmann::json cardJson(const store::Card& card);
[[nodiscard]] nlohmann::json cardsJson(const std::vector<store::Card>& cards);
// A mark in the norm form: `markId`, `cardId`, `index` for its order in the card.
[[nodiscard]] nlohmann::json markJson(const store::Mark& mark);
[[nodiscard]] nlohmann::json folderJson(const store::Folder& folder);
[[nodiscard]] nlohmann::json userJson(const store::User& user, const std::vector<store::ThirdAccount>& thirdAccounts);
// nickName, else the address before "@", else the mobile, else the account name.
[[nodiscard]] std::string displayName(const store::User& user);

}  // namespace vantu::api
