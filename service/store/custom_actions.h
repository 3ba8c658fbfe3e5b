// Reader custom actions: user-defined addresses run on a card, in the user's order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/database.h"

namespace vantu::store {

struct CustomAction {
  std::int64_t id = 0;
  std::string name, url;
  int type = 1;
  std::optional<int> coverType;
  std::string coverContent;
  bool coverAdaptive = false;
  std::int64_t position = 0;
};

struct CustomActionChanges {
  std::optional<std::string> name, url;
  std::optional<int> coverType;  // -1 removes the icon
  std::optional<std::string> coverContent;
  std::optional<bool> coverAdaptive;
};

[[nodiscard]] std::vector<CustomAction> listCustomActions(Database& db, std::int64_t userId);
// New actions go last.
[[nodiscard]] CustomAction createCustomAction(Database& db, std::int64_t userId, const CustomAction& action);
[[nodiscard]] bool updateCustomAction(Database& db, std::int64_t userId, std::int64_t id,
                                      const CustomActionChanges& changes);
[[nodiscard]] bool deleteCustomAction(Database& db, std::int64_t userId, std::int64_t id);
// Puts the listed actions first, in that order; false (nothing changed) when one is not the user's.
[[nodiscard]] bool sortCustomActions(Database& db, std::int64_t userId, const std::vector<std::int64_t>& ids);

}  // namespace vantu::store
