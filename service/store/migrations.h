#pragma once

#include <string_view>
#include <vector>

namespace vantu::store {

struct Migration {
  std::string_view name;  // "001_accounts.sql"; the number orders them
  std::string_view sql;
};

// All migrations in order, compiled in from store/migrations/.
const std::vector<Migration>& migrations();

}  // namespace vantu::store
