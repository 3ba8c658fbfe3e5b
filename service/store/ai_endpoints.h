// A user's own OpenAI-compatible endpoint for questions about cards.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "store/database.h"

namespace vantu::store {

struct AiEndpoint {
  std::string address;  // the API base, e.g. "https://api.example.org/v1"
  std::string model;
  std::string sealedKey;  // empty: the endpoint takes no key
};

[[nodiscard]] std::optional<AiEndpoint> aiEndpoint(Database& db, std::int64_t userId);
void setAiEndpoint(Database& db, std::int64_t userId, const AiEndpoint& endpoint, std::int64_t now);
void removeAiEndpoint(Database& db, std::int64_t userId);

}  // namespace vantu::store
