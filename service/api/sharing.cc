// Sharing: share-reading links of cards and marks (detail, operate, preview,
// collect) and the older shared page. The owner manages a link; the preview and
// the shared page are public to whoever holds the name while access is on.
#include <algorithm>

#include <httplib.h>

#include "api/backend.h"
#include "api/records.h"
#include "api/shared_items.h"
#include "store/cards.h"
#include "store/marks.h"
#include "store/shares.h"

namespace vantu::api {
namespace {

using http::Access;
using http::Call;
using http::Code;
using http::fail;
using http::ok;
using http::Outcome;
using nlohmann::json;

// Limit given to required() for the share name on the delete, preview, page and collect routes.
constexpr std::size_t kNameLimit = 64;

// A share targets either a card (engineId) or a mark (markId). Sending both or neither records a
// rejection on p and returns nothing, so each caller checks p.failure() before dereferencing the
// result.
std::optional<store::ShareTarget> readTarget(http::Params& p) {
  store::ShareTarget target;
  target.cardId = p.id("engineId");
  target.markId = p.id("markId");
  if (target.cardId.has_value() == target.markId.has_value()) {
    p.reject("send exactly one of engineId and markId");
    return std::nullopt;
  }
  return target;
}

// One share form as its owner sees it; `url` is the public address of the share.
json shareFormJson(const store::Share& share, const httplib::Request& request) {
  // url comes from shareAddress and is empty when the request's Host is not usable; the other
  // fields are the share's stored settings.
  return {{"url", shareAddress(request, share.name)},
          {"name", share.name},
          {"allowAccess", share.allowAccess},
          {"showHighlight", share.showHighlight},
          {"showNote", share.showNote},
          {"createTime", store::wireTime(share.createTime)}};
}

// A mark share yields only the mark block: imageUrl is filled just for type 1 marks, and the note
// only when showNote is on. A card share counts the marks that visibleMarks lets through, and a
// note counts only if it survived there and is non-empty. For example, three visible marks, two
// with text notes and one with an empty note, give highlightCount 3 and noteCount 2. With
// showHighlight off, both counts are 0.
json previewJson(Backend& backend, const store::Share& share, const SharedItem& item) {
  json out = {{"author", authorName(backend, share.userId)}, {"shareTime", store::wireTime(share.createTime)}};
  if (item.mark) {
    const auto& mark = *item.mark;
    out["mark"] = {{"colorType", mark.colorType},
                   {"highlight", mark.text},
                   {"imageUrl", mark.type == 1 ? mark.url : ""},
                   {"note", share.showNote && mark.noteText ? *mark.noteText : ""},
                   {"title", item.card.title}};
    return out;
  }
  const auto marks = visibleMarks(backend, share, item.card.id);
  const auto notes =
      std::ranges::count_if(marks, [](const store::Mark& m) { return m.noteText && !m.noteText->empty(); });
  out["article"] = {
      {"title", item.card.title},       {"cover", item.card.cover}, {"description", item.card.description},
      {"highlightCount", marks.size()}, {"noteCount", notes},       {"url", item.card.targetUrl}};
  return out;
}

// Builds the shared page from the owner's cardJson, minus the fields that belong to the owner's
// library. A mark share nests the trimmed card under the mark as searchEngine; a card share
// attaches its visible marks, each passed through markJson.
json sharePageJson(Backend& backend, const store::Share& share, const SharedItem& item) {
  json out = {{"author", authorName(backend, share.userId)}, {"shareTime", store::wireTime(share.createTime)}};
  auto card = cardJson(item.card);
  for (const char* privateField : {"groupId", "tags", "starTarget", "archiving", "visitCount", "markCount"})
    card.erase(privateField);
  if (item.mark) {
    // A shared mark names its card but does not carry the card's text.
    for (const char* articleField : {"content", "hasContent", "articleName", "archiveName"}) card.erase(articleField);
    const auto& mark = *item.mark;
    out["mark"] = {{"type", mark.type},
                   {"text", mark.text},
                   {"url", mark.url},
                   {"ratio", mark.ratio ? json(*mark.ratio) : json(nullptr)},
                   {"noteText", share.showNote && mark.noteText ? json(*mark.noteText) : json(nullptr)},
                   {"searchEngine", std::move(card)}};
    return out;
  }
  json marks = json::array();
  for (const auto& mark : visibleMarks(backend, share, item.card.id)) marks.push_back(markJson(mark));
  card["marks"] = std::move(marks);
  out["searchEngine"] = std::move(card);
  return out;
}

// Copies the shared item into the collector's library; collecting again gives
// the same card back while it is still there.
std::expected<store::Collected, http::Failure> collect(Backend& backend, std::int64_t userId, const std::string& name) {
  // Refusals come in a fixed order: missing share, the caller's own share, closed access, then a
  // vanished card or mark. A share whose item is gone reads the same as a deleted one.
  auto share = store::shareByName(backend.db, name);
  if (!share) return std::unexpected(http::Failure{Code::ShareGone, "This share no longer exists."});
  if (share->userId == userId)
    return std::unexpected(http::Failure{Code::OwnShare, "This item is already in your library."});
  if (!share->allowAccess) return std::unexpected(http::Failure{Code::ShareClosed, "The owner has closed this share."});
  auto item = sharedItem(backend, *share);
  if (!item) return std::unexpected(http::Failure{Code::ShareGone, "This share no longer exists."});
  // A collect already recorded for this share and user returns that record and copies nothing.
  if (auto before = store::collectedFrom(backend.db, share->id, userId)) return *before;

  // Only these card fields are copied; everything else about the new card comes from NewCard's
  // defaults and createCard.
  store::NewCard copy;
  copy.type = item->card.type;
  copy.title = item->card.title;
  copy.description = item->card.description;
  copy.targetUrl = item->card.targetUrl;
  copy.content = item->card.content;
  copy.cover = item->card.cover;
  copy.coverOriginal = item->card.coverOriginal;
  copy.resourceUrl = item->card.resourceUrl;
  auto card = store::createCard(backend.db, userId, copy);
  if (!card) return std::unexpected(http::Failure{Code::Unknown, "The shared card could not be saved."});
  store::Collected collected{card->id, std::nullopt};
  // A shared card brings the marks its share shows, so the collector reads what the sharer marked.
  if (!item->mark) {
    // Each visible mark is repointed to the new card with sourceType 0. visibleMarks has already
    // dropped hidden notes, and it returns nothing when highlights are hidden.
    for (auto mark : visibleMarks(backend, *share, item->card.id)) {
      mark.cardId = card->id;
      mark.sourceType = 0;
      if (!store::createMark(backend.db, userId, mark))
        return std::unexpected(http::Failure{Code::Unknown, "The shared card could not be saved."});
    }
  }
  // A shared mark is copied alone, its note removed unless showNote is on. If createMark fails,
  // markId stays empty and the card is still reported as collected.
  if (item->mark) {
    auto mark = *item->mark;
    mark.cardId = card->id;
    mark.sourceType = 0;
    if (!share->showNote) mark.noteText.reset();
    auto created = store::createMark(backend.db, userId, mark);
    if (created) collected.markId = created->id;
  }
  // Recording the result is what lets the lookup above answer a repeated collect.
  store::recordCollected(backend.db, share->id, userId, collected);
  return collected;
}

// The card is read back from the collector's library so the reply shows it as stored. markId goes
// out as a string, or as null for a card share.
Outcome collectReply(Backend& backend, Call& call) {
  const auto name = call.params.required("name", kNameLimit);
  if (auto f = call.params.failure()) return std::unexpected(*f);
  auto collected = collect(backend, call.session.userId, name);
  if (!collected) return std::unexpected(collected.error());
  auto card = store::getCard(backend.db, call.session.userId, collected->cardId);
  if (!card) return fail(Code::Unknown, "The shared card could not be saved.");
  return ok({{"collection", cardJson(*card)},
             {"markId", collected->markId ? json(std::to_string(*collected->markId)) : json(nullptr)}});
}

}  // namespace

void registerSharing(http::Router& router, Backend& backend) {
  // Only the owner can read a target's shares: a target they do not own is answered NotFound. The
  // reply always has both keys, null where that kind has no share. A later share of the same kind
  // replaces an earlier one in the reply.
  router.get("/unishare/detail", Access::Session, [&backend](Call& call) -> Outcome {
    auto target = readTarget(call.params);
    if (auto f = call.params.failure()) return std::unexpected(*f);
    if (!store::ownsShareTarget(backend.db, call.session.userId, *target))
      return fail(Code::NotFound, "Item not found");
    json detail = {{"image", nullptr}, {"link", nullptr}};
    for (const auto& share : store::sharesOf(backend.db, call.session.userId, *target)) {
      detail[share.kind == store::ShareKind::Image ? "image" : "link"] = shareFormJson(share, call.request);
    }
    return ok(std::move(detail));
  });

  router.post("/unishare/operate", Access::Session, [&backend](Call& call) -> Outcome {
    auto& p = call.params;
    auto target = readTarget(p);
    // type 1 or 2 is cast straight to ShareKind, so these numbers must match that enum's values.
    const auto kind = p.integer("type", 1, 2);
    store::ShareChanges changes;
    if (!kind) p.reject("type must be 1 or 2");
    // allowAccess is required; showHighlight and showNote are passed on as given, possibly empty.
    if (auto allow = p.flag("allowAccess"))
      changes.allowAccess = *allow;
    else
      p.reject("missing parameter allowAccess");
    changes.showHighlight = p.flag("showHighlight");
    changes.showNote = p.flag("showNote");
    // All parameter problems are reported before the ownership check touches the store.
    if (auto f = p.failure()) return std::unexpected(*f);
    if (!store::ownsShareTarget(backend.db, call.session.userId, *target))
      return fail(Code::NotFound, "Item not found");
    auto share =
        store::operateShare(backend.db, call.session.userId, *target, static_cast<store::ShareKind>(*kind), changes);
    return ok(shareFormJson(share, call.request));
  });

  // The owner's shares, for the settings list that cancels and deletes them.
  router.get("/unishare/list", Access::Session, [&backend](Call& call) -> Outcome {
    json list = json::array();
    for (const auto& listed : store::listShares(backend.db, call.session.userId)) {
      auto entry = shareFormJson(listed.share, call.request);
      // Ids go out as strings; markId is null for a card share.
      entry["type"] = static_cast<int>(listed.share.kind);
      entry["title"] = listed.title;
      entry["engineId"] = std::to_string(listed.cardId);
      entry["markId"] = listed.share.target.markId ? json(std::to_string(*listed.share.target.markId)) : json(nullptr);
      list.push_back(std::move(entry));
    }
    return ok(std::move(list));
  });

  router.post("/unishare/delete", Access::Session, [&backend](Call& call) -> Outcome {
    const auto name = call.params.required("name", kNameLimit);
    if (auto f = call.params.failure()) return std::unexpected(*f);
    if (!store::deleteShare(backend.db, call.session.userId, name)) return fail(Code::NotFound, "Share not found");
    return ok();
  });

  // Public route: an unknown name gives an empty object, and a share that is closed or whose item
  // is gone gives only the author.
  router.get("/unishare/preview", Access::Public, [&backend](Call& call) -> Outcome {
    const auto name = call.params.required("name", kNameLimit);
    if (auto f = call.params.failure()) return std::unexpected(*f);
    // A closed, deleted or unknown share reads the same: cancelled, with neither article nor mark.
    auto share = store::shareByName(backend.db, name);
    if (!share) return ok(json::object());
    auto item = sharedItem(backend, *share);
    if (!item) return ok({{"author", authorName(backend, share->userId)}});
    return ok(previewJson(backend, *share, *item));
  });

  router.get("/share/page", Access::Public, [&backend](Call& call) -> Outcome {
    const auto name = call.params.required("name", kNameLimit);
    if (auto f = call.params.failure()) return std::unexpected(*f);
    auto share = store::shareByName(backend.db, name);
    // A missing share and a closed or emptied one both end in the empty reply below.
    auto item = share ? sharedItem(backend, *share) : std::nullopt;
    if (!item) return ok();  // the page shows "Link Expired"
    return ok(sharePageJson(backend, *share, *item));
  });

  // Both collect paths go through collectReply, so they answer alike.
  router.post("/unishare/collect", Access::Session, [&backend](Call& call) { return collectReply(backend, call); });
  router.post("/search_engine/share/collect", Access::Session,
              [&backend](Call& call) { return collectReply(backend, call); });
}

}  // namespace vantu::api
