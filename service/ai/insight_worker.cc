/*
 * Runs insight generation off the request path. enqueue pushes a job onto the work queue. The job
 * calls generate, and if that throws, it stores an insight whose summary and mark results are both
 * failed. generate loads the card, drafts an insight from its article blocks in the user's AI
 * language, and deletes the user's earlier suggested marks. It then creates the new suggested
 * highlights that don't repeat a user mark, and stores the finished insight.
 */
#include "ai/insight_worker.h"

#include <set>
#include <tuple>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "ai/article_text.h"
#include "ai/summarizer.h"
#include "store/cards.h"
#include "store/insights.h"
#include "store/marks.h"
#include "store/user_settings.h"

namespace vantu::ai {
namespace {

// Colour code given to every suggested mark.
constexpr int kYellow = 1;

nlohmann::json qaJson(const std::vector<QuestionAnswer>& qas) {
  auto out = nlohmann::json::array();
  for (const auto& qa : qas) out.push_back({{"q", qa.q}, {"a", qa.a}});
  return out;
}

}  // namespace

void InsightWorker::enqueue(std::int64_t userId, std::int64_t cardId) {
  // The job captures this, so the worker must outlive every job it queues.
  const bool queued = queue_.push([this, userId, cardId] {
    try {
      generate(userId, cardId);
    } catch (const std::exception& e) {
      spdlog::warn("insight of card {} failed: {}", cardId, e.what());
      store::Insight failed;
      failed.status = store::InsightStatus::Generated;
      // Marking both results failed takes the insight out of NotReady even when generation threw.
      failed.summaryResult = failed.aiMarkResult = store::kInsightFailed;
      store::finishInsight(db_, userId, cardId, failed);
    }
  });
  // When the queue refuses the job, the insight row is left as it was.
  if (!queued) spdlog::warn("insight of card {} not queued", cardId);
}

void InsightWorker::generate(std::int64_t userId, std::int64_t cardId) {
  auto card = store::getCard(db_, userId, cardId);
  if (!card) return;  // deleted meanwhile; its insight goes with it
  const auto draft = draftInsight(articleBlocks(card->content), card->title, store::aiLanguage(db_, userId));

  // Earlier suggestions the user did not keep give way to the new ones.
  // A passage the user already marked is not suggested again.
  std::vector<std::int64_t> stale;
  // Keyed by start tag, start index and the two offsets. Drafted highlights start and end in the
  // same block, so the end element is not compared.
  std::set<std::tuple<std::string, std::int64_t, std::int64_t, std::int64_t>> marked;
  for (const auto& mark : store::cardMarks(db_, userId, cardId, store::Suggestions::Include)) {
    if (mark.sourceType == store::kSuggestedMark)
      stale.push_back(mark.id);
    else
      marked.emplace(mark.range.startParentTagName, mark.range.startParentIndex, mark.range.startTextOffset,
                     mark.range.endTextOffset);
  }
  (void)store::deleteMarks(db_, userId, stale);
  std::int64_t seq = 0;
  for (const auto& h : draft.highlights) {
    // A highlight matching a user mark exactly is dropped.
    if (marked.contains({h.tag, h.index, h.start, h.end})) continue;
    store::Mark mark;
    mark.cardId = cardId;
    // seq numbers only the marks actually created, from 0.
    mark.seq = seq++;
    mark.colorType = kYellow;
    mark.sourceType = store::kSuggestedMark;
    mark.text = h.text;
    // Start and end name the same element, with offsets in UTF-16 units within its text.
    mark.range = {h.index, h.tag, h.start, h.index, h.tag, h.end};
    mark.links = "[]";
    // A failed insert stops here without finishing the insight.
    if (!store::createMark(db_, userId, mark)) return;
  }

  store::Insight done;
  done.status = store::InsightStatus::Generated;
  // Summary and highlights are judged separately: an empty one is failed while the other can be
  // done.
  done.summaryResult = draft.summary.empty() ? store::kInsightFailed : store::kInsightDone;
  done.aiMarkResult = draft.highlights.empty() ? store::kInsightFailed : store::kInsightDone;
  done.summary = draft.summary;
  done.qas = qaJson(draft.qas).dump();
  done.moreQas = qaJson(draft.moreQas).dump();
  store::finishInsight(db_, userId, cardId, done);
}

}  // namespace vantu::ai
