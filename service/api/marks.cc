// Marks: the two lists, count, latest marked cards, one mark, create, update,
// recolour, delete and export as text.
#include <charconv>
#include <climits>
#include <cmath>
#include <map>

#include "api/backend.h"
#include "api/list_params.h"
#include "api/mark_export.h"
#include "api/records.h"
#include "store/cards.h"
#include "store/marks.h"

namespace vantu::api {
namespace {

using http::Access;
using http::Call;
using http::Code;
using http::fail;
using http::ok;
using http::Outcome;

// Limits on mark text (in characters), on addresses, on link counts and on batch sizes, plus how
// many recently marked cards to return.
constexpr std::size_t kMarkTextLimit = 8000;
constexpr std::size_t kAddressLimit = 4096;
constexpr std::size_t kMaxLinks = 1000;
constexpr std::size_t kMaxBatch = 1000;
constexpr int kLatestMarkedCards = 10;

Outcome markNotFound() { return fail(Code::NotFound, "Mark not found"); }

// Marks with their card, as {card: {...card, cardId, url}}.
nlohmann::json marksWithCards(Backend& backend, std::int64_t userId, const std::vector<store::Mark>& marks) {
  // Fetches all the cards in one call. A mark whose card is not returned gets a null card, because
  // operator[] inserts an empty JSON value for it.
  std::vector<std::int64_t> cardIds;
  for (const auto& mark : marks) cardIds.push_back(mark.cardId);
  std::map<std::int64_t, nlohmann::json> cards;
  for (const auto& card : store::cardsByIds(backend.db, userId, cardIds)) {
    auto json = cardJson(card);
    json["cardId"] = std::to_string(card.id);
    json["url"] = card.targetUrl;
    cards.emplace(card.id, std::move(json));
  }
  nlohmann::json list = nlohmann::json::array();
  for (const auto& mark : marks) {
    auto json = markJson(mark);
    json["card"] = cards[mark.cardId];
    list.push_back(std::move(json));
  }
  return list;
}

// A missing parameter is recorded as a rejection, and 0 is returned only to fill the field.
// Callers must check params.failure() before using the value.
std::int64_t requiredInteger(http::Params& params, const char* name, std::int64_t min, std::int64_t max) {
  if (!params.has(name)) params.reject(std::string("missing parameter ") + name);
  return params.integer(name, min, max).value_or(0);
}

// Text of a mark or note: longer than 8000 characters is -3000, not a 400.
std::optional<std::string> markText(http::Params& params, const char* name, bool& tooLong) {
  // Reading up to 1 MiB lets text beyond 8000 characters through, so it is reported as MarkTooLong
  // rather than as a bad parameter. The limit is counted in characters by countChars, not in
  // bytes.
  auto text = params.text(name, 1 << 20);
  if (text && http::countChars(*text) > kMarkTextLimit) tooLong = true;
  return text;
}

// `links`: JSON text of an array of addresses.
std::string linksText(http::Params& params) {
  auto links = params.jsonText("links");
  // An absent links parameter is stored as an empty array.
  if (links.is_null()) return "[]";
  bool valid = links.is_array() && links.size() <= kMaxLinks;
  for (const auto& link : links) {
    valid = valid && link.is_string() && link.get<std::string>().size() <= kAddressLimit;
  }
  if (!valid) params.reject("links must be a JSON array of addresses");
  // The parsed value is dumped again, so the stored text is in the JSON library's own form, not
  // the client's spacing.
  return links.dump();
}

std::optional<double> ratio(http::Params& params) {
  auto text = params.text("ratio", 32);
  // An absent or empty ratio leaves the mark without one.
  if (!text || text->empty()) return std::nullopt;
  double value = 0;
  auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
  // The whole string must parse as a finite number of zero or more. For example, "1.5x" fails
  // because parsing stops at the x, and "nan" and "-1" also fail.
  if (ec != std::errc{} || end != text->data() + text->size() || !std::isfinite(value) || value < 0) {
    params.reject("ratio must be a positive number");
    return std::nullopt;
  }
  return value;
}

store::MarkQuery readMarkQuery(http::Params& p, ListForm form) {
  store::MarkQuery q;
  q.ascending = p.flag("asc").value_or(false);
  for (auto type : p.joinedIntegers("filters", 0, 6)) q.cardTypes.push_back(static_cast<int>(type));
  q.isArticle = p.flag("isArticle");
  for (auto color : p.joinedIntegers("colorTypes", 0, 5)) q.colorTypes.push_back(static_cast<int>(color));
  if (auto field = p.integer("fieldType", -1, 1)) {
    q.keywordField = *field == 0   ? store::KeywordField::Title
                     : *field == 1 ? store::KeywordField::Url
                                   : store::KeywordField::Any;
  }
  q.keyword = p.text("keyword", 50).value_or("");
  q.cardId = p.id("engineID");
  q.pageSize = kListPageSize;
  // The cursor form returns early, so orderType and page are ignored there.
  if (form == ListForm::ByDate) {
    q.afterMarkId = p.id("lastMarkId");
    return q;
  }
  // orderType works as for cards: absent or 4 sorts by creation time, and 1 to 3 sort by card
  // title, card address or update time.
  switch (p.integer("orderType", 1, 4).value_or(4)) {
    case 1:
      q.order = store::MarkOrder::CardTitle;
      break;
    case 2:
      q.order = store::MarkOrder::CardUrl;
      break;
    case 3:
      q.order = store::MarkOrder::Updated;
      break;
    default:
      q.order = store::MarkOrder::Created;
  }
  q.page = p.integer("page", 1, 1'000'000).value_or(1);
  return q;
}

Outcome markList(Backend& backend, Call& call, ListForm form) {
  const auto query = readMarkQuery(call.params, form);
  if (auto f = call.params.failure()) return std::unexpected(*f);
  auto page = store::listMarks(backend.db, call.session.userId, query);
  // An empty result is taken to mean the lastMarkId cursor is not among the caller's marks.
  if (!page) return fail(Code::BadRequest, "lastMarkId is not one of your marks");
  return ok({{"list", marksWithCards(backend, call.session.userId, page->marks)},
             {"totalCounts", page->total},
             {"pageCount", (page->total + query.pageSize - 1) / query.pageSize}});
}

}  // namespace

void registerMarks(http::Router& router, Backend& backend) {
  router.get("/norm/mark/list", Access::Session,
             [&backend](Call& call) { return markList(backend, call, ListForm::ByDate); });
  router.get("/norm/mark/list/query", Access::Session,
             [&backend](Call& call) { return markList(backend, call, ListForm::Query); });

  router.get("/mark/count", Access::Session,
             [&backend](Call& call) -> Outcome { return ok(store::countMarks(backend.db, call.session.userId)); });

  router.get("/mark/search_engine/latest", Access::Session, [&backend](Call& call) -> Outcome {
    const auto ids = store::latestMarkedCardIds(backend.db, call.session.userId, kLatestMarkedCards);
    auto cards = store::cardsByIds(backend.db, call.session.userId, ids);
    // cardsByIds does not keep the order of ids, so the cards are sorted by their position in ids
    // to restore the order latestMarkedCardIds gave.
    std::ranges::sort(cards, {},
                      [&ids](const store::Card& card) { return std::ranges::find(ids, card.id) - ids.begin(); });
    return ok(cardsJson(cards));
  });

  router.get("/search_engine/mark/{id}", Access::Session, [&backend](Call& call) -> Outcome {
    auto mark = store::getMark(backend.db, call.session.userId, call.pathId);
    if (!mark) return markNotFound();
    // The single mark goes through the list helper and comes back out, so it carries its card
    // exactly as list entries do.
    return ok(marksWithCards(backend, call.session.userId, {*mark})[0]);
  });

  router.post("/articleMark/new", Access::Session, [&backend](Call& call) -> Outcome {
    auto& p = call.params;
    store::Mark mark;
    bool tooLong = false;
    mark.cardId = p.requiredId("cardId");
    // The four range positions must be present and may be any 32-bit value, negatives included.
    mark.range.startParentIndex = requiredInteger(p, "startParentIndex", INT32_MIN, INT32_MAX);
    mark.range.startParentTagName = p.text("startParentTagName", 64).value_or("");
    mark.range.startTextOffset = requiredInteger(p, "startTextOffset", INT32_MIN, INT32_MAX);
    mark.range.endParentIndex = requiredInteger(p, "endParentIndex", INT32_MIN, INT32_MAX);
    mark.range.endParentTagName = p.text("endParentTagName", 64).value_or("");
    mark.range.endTextOffset = requiredInteger(p, "endTextOffset", INT32_MIN, INT32_MAX);
    // A missing text becomes an empty string, while a missing note stays absent.
    mark.text = markText(p, "text", tooLong).value_or("");
    mark.noteText = markText(p, "noteText", tooLong);
    mark.seq = requiredInteger(p, "seq", INT32_MIN, INT32_MAX);
    mark.links = linksText(p);
    mark.colorType = static_cast<int>(requiredInteger(p, "colorType", 0, 5));
    mark.type = static_cast<int>(p.integer("type", 0, 4).value_or(0));
    mark.sourceType = static_cast<int>(p.integer("sourceType", 0, 3).value_or(0));
    mark.url = p.text("url", kAddressLimit).value_or("");
    mark.ratio = ratio(p);
    mark.cover = p.text("cover", kAddressLimit).value_or("");
    mark.isPrivate = p.flag("isPrivate").value_or(false);
    // Parameter failures are reported before the length check, so a too-long text in an otherwise
    // bad request still gets a 400.
    if (auto f = p.failure()) return std::unexpected(*f);
    if (tooLong) return fail(Code::MarkTooLong, "This annotation has exceeded the 8000 character limit.");
    auto created = store::createMark(backend.db, call.session.userId, mark);
    // createMark returning nothing is reported as a missing card.
    if (!created) return fail(Code::NotFound, "Card not found");
    return ok({{"mark", markJson(*created)}});
  });

  router.post("/mark/update", Access::Session, [&backend](Call& call) -> Outcome {
    auto& p = call.params;
    bool tooLong = false;
    const auto id = p.requiredId("markID");
    store::MarkChanges changes;
    // Only the fields sent are set in changes. colorType and sourceType outside their ranges are
    // handled by the params object.
    if (auto color = p.integer("colorType", 0, 5)) changes.colorType = static_cast<int>(*color);
    if (auto source = p.integer("sourceType", 0, 3)) changes.sourceType = static_cast<int>(*source);
    changes.noteText = markText(p, "noteText", tooLong);
    if (auto f = p.failure()) return std::unexpected(*f);
    if (tooLong) return fail(Code::MarkTooLong, "This annotation has exceeded the 8000 character limit.");
    // A false result, for an id that is not one of the caller's marks, is answered as mark not
    // found.
    if (!store::updateMark(backend.db, call.session.userId, id, changes)) return markNotFound();
    return ok();
  });

  router.post("/marks/color/update", Access::Session, [&backend](Call& call) -> Outcome {
    const auto ids = call.params.joinedIds("ids");
    const auto color = requiredInteger(call.params, "colorType", 0, 5);
    // The batch size is checked after reading, and the failure check returns it together with any
    // other parameter error.
    if (ids.size() > kMaxBatch) call.params.reject("at most 1000 ids");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    // changed is the count that recolorMarks returns for these ids.
    return ok({{"changed", store::recolorMarks(backend.db, call.session.userId, ids, static_cast<int>(color))}});
  });

  router.post("/mark/delete/{id}", Access::Session, [&backend](Call& call) -> Outcome {
    // A zero count, whether the id does not exist or belongs to someone else, is answered as not
    // found.
    if (store::deleteMarks(backend.db, call.session.userId, {call.pathId}) == 0) return markNotFound();
    return ok();
  });

  router.post("/marks/delete", Access::Session, [&backend](Call& call) -> Outcome {
    const auto ids = call.params.joinedIds("ids");
    if (ids.size() > kMaxBatch) call.params.reject("at most 1000 ids");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    // Unlike single delete, the batch form does not fail when nothing matched; it reports changed
    // as 0.
    return ok({{"changed", store::deleteMarks(backend.db, call.session.userId, ids)}});
  });

  router.post("/marks/export/text", Access::Session, [&backend](Call& call) -> Outcome {
    const auto ids = call.params.joinedIds("markIds");
    const auto format = exportFormat(call.params.required("type", 8));
    // Three checks can each record a rejection: no ids, too many ids, or an unknown format. The
    // single failure check below returns what was recorded.
    if (ids.empty()) call.params.reject("missing parameter markIds");
    if (ids.size() > kMaxBatch) call.params.reject("at most 1000 ids");
    if (!format) call.params.reject("type must be text, md or html");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    // Marks are rendered in the order marksByIds returns them.
    return ok(exportMarks(store::marksByIds(backend.db, call.session.userId, ids), *format));
  });
}

}  // namespace vantu::api
