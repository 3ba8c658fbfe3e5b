// Accounts of outside sign-in providers bound to users: one per provider and user, and a
// provider account belongs to one user at most.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "store/database.h"

namespace vantu::store {

struct ThirdAccount {
  int type = 0;
  std::string account;
};

enum class BindError { TakenByOther };

[[nodiscard]] std::vector<ThirdAccount> thirdAccounts(Database& db, std::int64_t userId);
// The user a provider account is bound to.
[[nodiscard]] std::optional<std::int64_t> userOfThirdAccount(Database& db, int type, const std::string& account);
// Binds (or rebinds) the user's account of this provider.
[[nodiscard]] std::expected<void, BindError> bindThirdAccount(Database& db, std::int64_t userId,
                                                              const ThirdAccount& account);
// False when the user had no account of this provider.
bool unbindThirdAccount(Database& db, std::int64_t userId, int type);

}  // namespace vantu::store
