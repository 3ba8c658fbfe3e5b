// Per-user settings outside the library: the insight language, the onboarding
// state and e-mail saving. A user without a row has the defaults.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/database.h"

namespace vantu::store {

[[nodiscard]] std::string aiLanguage(Database& db, std::int64_t userId);
void setAiLanguage(Database& db, std::int64_t userId, const std::string& language);

struct OnboardingState {
  bool firstVisit = false;      // this visit is the user's first
  bool recommendSaved = false;  // the recommended articles were saved once
};
// Records a visit and answers the state as it was before it.
[[nodiscard]] OnboardingState visitOnboarding(Database& db, std::int64_t userId);
void setRecommendSaved(Database& db, std::int64_t userId);

struct MailSettings {
  bool open = false;
  std::string prefix;
  std::optional<std::int64_t> folderId;  // none: the inbox
  // Default tags that still exist: {id, path}.
  std::vector<std::pair<std::int64_t, std::string>> tags;
};
// Gives the user an address prefix on first use.
[[nodiscard]] MailSettings mailSettings(Database& db, std::int64_t userId);
void setMailOpen(Database& db, std::int64_t userId, bool open);
// False when another user has that prefix.
[[nodiscard]] bool setMailPrefix(Database& db, std::int64_t userId, const std::string& prefix);
void setMailFolder(Database& db, std::int64_t userId, std::int64_t folderId);
// Creates the tags that do not exist yet.
void setMailTags(Database& db, std::int64_t userId, const std::vector<std::string>& tagPaths);

}  // namespace vantu::store
