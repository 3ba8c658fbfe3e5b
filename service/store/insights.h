// Insights of cards: their state, the generated texts, read and rate.
// The suggested highlights themselves are marks (source AI).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "store/database.h"

namespace vantu::store {

enum class InsightStatus { NotReady = 0, NotGenerated = 1, NotValid = 2, Generated = 3 };
// Results of the summary and of the highlights: Pending 0, Failed -1, Done 1.
inline constexpr int kInsightPending = 0;
inline constexpr int kInsightFailed = -1;
inline constexpr int kInsightDone = 1;

struct Insight {
  InsightStatus status = InsightStatus::NotGenerated;
  int summaryResult = kInsightPending;
  int aiMarkResult = kInsightPending;
  std::string summary;
  std::string qas = "[]";      // JSON [{q, a}]
  std::string moreQas = "[]";  // JSON [{q, a}]
  bool isRead = false;
  int rate = 0;
};

[[nodiscard]] std::optional<Insight> findInsight(Database& db, std::int64_t userId, std::int64_t cardId);
// Puts the card's insight back to NotReady; false when one is already being made.
[[nodiscard]] bool requestInsight(Database& db, std::int64_t userId, std::int64_t cardId);
// Stores a finished (or failed) generation; read and rate start over.
void finishInsight(Database& db, std::int64_t userId, std::int64_t cardId, const Insight& result);
[[nodiscard]] bool setInsightRead(Database& db, std::int64_t userId, std::int64_t cardId);
[[nodiscard]] bool setInsightRate(Database& db, std::int64_t userId, std::int64_t cardId, int rate);

}  // namespace vantu::store
