// One card: create, read, change, delete, visit, and the visit history.
#include "store/cards.h"

#include <algorithm>
#include <cctype>

#include "api/backend.h"
#include "api/records.h"
#include "api/tag_names.h"
#include "store/tag_tree.h"

namespace vantu::api {
namespace {

using http::Access;
using http::Call;
using http::Code;
using http::fail;
using http::ok;
using http::Outcome;

// Limits passed to params.text, one per card field.
constexpr std::size_t kUrlLimit = 4096;
constexpr std::size_t kTitleLimit = 1000;
constexpr std::size_t kDescriptionLimit = 10000;
constexpr std::size_t kMemoLimit = 3000;
// Cap on an article's content; a memo's content has kMemoLimit instead.
constexpr std::size_t kContentLimit = 4'000'000;
constexpr int kHistoryLimit = 50;
constexpr std::size_t kArchiveImagesLimit = 256 * 1024;

// Maps a store error to the answer: a missing or archived folder gives FolderGone, and any other
// error reads as card not found.
Outcome cardFailure(store::CardError error) {
  if (error == store::CardError::FolderNotFound) {
    return fail(Code::FolderGone, "Folder doesn't exist or has been archived.");
  }
  return fail(Code::NotFound, "Card not found");
}

bool isWebAddress(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

// coverCandidates stops after 24 distinct images, and tagSuggestions returns at most 8 names.
constexpr std::size_t kCoverCandidates = 24;
constexpr std::size_t kTagSuggestions = 8;

// Lowercases byte by byte, so the length is kept; the cast to unsigned char keeps tolower's
// argument in range for bytes above 127.
std::string lowerAscii(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// The web images of a card's article, in page order, each once: the covers it can be given.
nlohmann::json coverCandidates(const store::Card& card) {
  // Searched in lowercase so "<IMG" and " SRC=" match too. The lowered copy has the same length,
  // so each position found in it indexes the original content, and the URL is copied from there
  // with its case intact.
  const std::string html = lowerAscii(card.content);
  nlohmann::json covers = nlohmann::json::array();
  std::vector<std::string> seen;
  for (auto at = html.find("<img"); at != std::string::npos && seen.size() < kCoverCandidates;
       at = html.find("<img", at + 4)) {
    const auto end = html.find('>', at);
    const auto src = html.find(" src=", at);
    // A src found past this tag's closing '>' belongs to a later tag, so it is skipped.
    if (src == std::string::npos || src > end) continue;
    // The character right after " src=" must be a quote; unquoted values are skipped. For `
    // src="a.jpg"` starting at position p, the quote is at p+5 and the URL starts at p+6.
    const auto quote = card.content[src + 5];
    if (quote != '"' && quote != '\'') continue;
    const auto close = card.content.find(quote, src + 6);
    if (close == std::string::npos || close > end) continue;
    // The URL runs from just after the opening quote up to the closing one, excluding both.
    std::string url = card.content.substr(src + 6, close - src - 6);
    // Only http and https addresses count, and a repeated URL is skipped, so each image appears
    // once in page order.
    if (!isWebAddress(url) || std::ranges::find(seen, url) != seen.end()) continue;
    seen.push_back(url);
    covers.push_back({{"src", url}});
  }
  return covers;
}

// The user's tags whose name occurs in the card's title, description or text and that the card
// does not carry yet.
nlohmann::json tagSuggestions(const store::Card& card, const std::vector<store::Tag>& tags) {
  // The fields are joined with newlines so a tag name cannot match by running from the end of one
  // field into the start of the next.
  const std::string text = lowerAscii(card.title + "\n" + card.description + "\n" + card.content);
  nlohmann::json names = nlohmann::json::array();
  for (const auto& tag : tags) {
    if (names.size() >= kTagSuggestions) break;
    const bool carried = std::ranges::any_of(card.tags, [&](const auto& own) { return own.id == tag.id; });
    // A plain case-insensitive substring test, so a tag "art" also matches "party".
    if (carried || tag.name.empty() || text.find(lowerAscii(tag.name)) == std::string::npos) continue;
    // The suggestion carries the tag's full path, not its bare name.
    names.push_back({{"name", tag.path}});
  }
  return names;
}

// "groupId": absent leaves the folder alone, empty means the inbox.
std::optional<std::optional<std::int64_t>> folderParam(http::Params& params) {
  // Three outcomes: groupId absent gives the outer nullopt, meaning the folder is left as is;
  // empty gives an inner nullopt, meaning the inbox; otherwise it gives the id.
  if (!params.has("groupId")) return std::nullopt;
  return params.id("groupId");
}

}  // namespace

void registerCards(http::Router& router, Backend& backend) {
  router.post("/v2/search_engine/new", Access::Session, [&backend](Call& call) -> Outcome {
    auto& p = call.params;
    store::NewCard card;
    // Read within 0 to 6, and 0 when absent; the type is read first because the content cap below
    // depends on it.
    card.type = static_cast<store::CardType>(p.integer("type", 0, 6).value_or(0));
    card.targetUrl = p.text("targetURL", kUrlLimit).value_or("");
    card.title = p.text("title", kTitleLimit).value_or("");
    card.description = p.text("description", kDescriptionLimit).value_or("");
    card.content = p.text("content", card.type == store::CardType::Note ? kMemoLimit : kContentLimit).value_or("");
    // On creation, an absent groupId and an empty one both put the card in the inbox.
    card.folderId = folderParam(p).value_or(std::nullopt);
    card.star = p.flag("starTarget").value_or(false);
    card.cover = p.text("cover", kUrlLimit).value_or("");
    card.coverOriginal = p.text("coverOriginal", kUrlLimit).value_or("");
    card.resourceUrl = p.text("resourceUrl", kUrlLimit).value_or("");
    // Kept as sent once it parses: re-serialising deeply nested JSON would recurse.
    if (auto images = p.jsonText("archiveImgs", kArchiveImagesLimit); !images.is_null()) {
      card.archiveImgs = p.text("archiveImgs", kArchiveImagesLimit).value_or("");
    }
    card.refreshTitle = p.flag("needRefreshTitle").value_or(false);
    // tagsStr is read only when isTagNames is set; otherwise the card gets no tags from this
    // request.
    if (p.flag("isTagNames").value_or(false)) card.tagPaths = tagPathsFromList(p, "tagsStr");
    // All three type checks only record failures, and failure() below stops the request before
    // anything is stored.
    if (card.type == store::CardType::Website && card.targetUrl.empty()) p.reject("a link card needs targetURL");
    if (card.type == store::CardType::Note && card.content.empty()) p.reject("a memo needs content");
    // Relies on enumerator order: every type from Image upward is a file card that needs
    // resourceUrl.
    if (card.type >= store::CardType::Image && card.resourceUrl.empty()) p.reject("a file card needs resourceUrl");
    if (auto f = p.failure()) return std::unexpected(*f);
    // A card without a title shows its link instead; with no link the title stays empty.
    if (card.title.empty()) card.title = card.targetUrl;
    // A link saved with its article already (a clipper's parse) has nothing left to fetch.
    card.fetchPage = card.type == store::CardType::Website && isWebAddress(card.targetUrl) && card.content.empty();

    auto created = store::createCard(backend.db, call.session.userId, card);
    if (!created) return cardFailure(created.error());
    // An unfinished card is queued by id for the page worker, and the reply does not wait for it.
    if (!created->finished) backend.pages.enqueue(created->id);
    // The saving session's token hash is passed along, so that session's own windows, which
    // already show the card, can be told apart.
    announceSavedCard(backend, call.session.userId, *created, call.session.tokenHash);
    return ok(cardJson(*created));
  });

  router.get("/v4/bookmark/detail", Access::Session, [&backend](Call& call) -> Outcome {
    auto id = call.params.requiredId("bookmarkId");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    auto card = store::getCard(backend.db, call.session.userId, id);
    if (!card) return cardFailure(card.error());
    return ok(cardJson(*card));
  });

  router.get("/card/content/withMarks", Access::Session, [&backend](Call& call) -> Outcome {
    auto id = call.params.requiredId("cardId");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    auto card = store::getCard(backend.db, call.session.userId, id);
    if (!card) return cardFailure(card.error());
    nlohmann::json marks = nlohmann::json::array();
    // The reader draws suggestions too, as ghost highlights.
    for (const auto& mark : store::cardMarks(backend.db, call.session.userId, id, store::Suggestions::Include)) {
      marks.push_back(markJson(mark));
    }
    return ok({{"content", card->content}, {"marks", std::move(marks)}});
  });

  router.get("/search_engine/suggest/covers", Access::Session, [&backend](Call& call) -> Outcome {
    auto id = call.params.requiredId("id");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    auto card = store::getCard(backend.db, call.session.userId, id);
    if (!card) return cardFailure(card.error());
    return ok(coverCandidates(*card));
  });

  router.get("/search_engine/suggest/tags", Access::Session, [&backend](Call& call) -> Outcome {
    auto id = call.params.requiredId("id");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    auto card = store::getCard(backend.db, call.session.userId, id);
    if (!card) return cardFailure(card.error());
    return ok(tagSuggestions(*card, store::listTags(backend.db, call.session.userId)));
  });

  // A partial update: each field is optional, and an absent one leaves the stored value alone.
  router.post("/v3/search_engine/update", Access::Session, [&backend](Call& call) -> Outcome {
    auto& p = call.params;
    const auto id = p.requiredId("userSearchEngineID");
    store::CardChanges changes;
    changes.title = p.text("title", kTitleLimit);
    changes.description = p.text("description", kDescriptionLimit);
    // Read with the article cap because the card's type is not known until the card is loaded.
    changes.content = p.text("content", kContentLimit);
    changes.targetUrl = p.text("targetURL", kUrlLimit);
    changes.cover = p.text("cover", kUrlLimit);
    changes.coverOriginal = p.text("coverOriginal", kUrlLimit);
    changes.folderId = folderParam(p);
    changes.star = p.flag("starTarget");
    changes.archiving = p.flag("archiving");
    // Tags are replaced only when linkedTagNames is present.
    if (p.has("linkedTagNames")) changes.tagPaths = tagPathsFromLinkedNames(p, "linkedTagNames");
    if (auto f = p.failure()) return std::unexpected(*f);
    auto current = store::getCard(backend.db, call.session.userId, id);
    if (!current) return cardFailure(current.error());
    // Once the type is known, a memo's new content is held to kMemoLimit, counted with countChars.
    if (current->type == store::CardType::Note && changes.content && http::countChars(*changes.content) > kMemoLimit) {
      return fail(Code::BadRequest, "content is longer than 3000 characters");
    }
    auto updated = store::updateCard(backend.db, call.session.userId, id, changes);
    if (!updated) return cardFailure(updated.error());
    return ok(cardJson(*updated));
  });

  router.post("/search_engine/delete/{id}", Access::Session, [&backend](Call& call) -> Outcome {
    // One id given to the batch delete; zero changed means this user has no such card.
    if (store::deleteCards(backend.db, call.session.userId, {call.pathId}) == 0) {
      return cardFailure(store::CardError::NotFound);
    }
    return ok();
  });

  router.post("/bookmarks/visit/{id}", Access::Session, [&backend](Call& call) -> Outcome {
    if (store::visitCards(backend.db, call.session.userId, {call.pathId}) == 0) {
      return cardFailure(store::CardError::NotFound);
    }
    return ok();
  });

  // At most kHistoryLimit cards, as visitHistory orders them.
  router.get("/search_engine/visit/list", Access::Session, [&backend](Call& call) -> Outcome {
    return ok(cardsJson(store::visitHistory(backend.db, call.session.userId, kHistoryLimit)));
  });
  router.post("/search_engine/visit/clean", Access::Session, [&backend](Call& call) -> Outcome {
    store::cleanVisitHistory(backend.db, call.session.userId);
    return ok();
  });

  // Browser-synced history needs the browser extension; with none connected it is empty.
  router.get("/visitHistory/list", Access::Session, [](Call&) -> Outcome { return ok(nlohmann::json::array()); });
  router.get("/visitHistory/search", Access::Session, [](Call& call) -> Outcome {
    (void)call.params.text("keyword", 200);
    if (auto f = call.params.failure()) return std::unexpected(*f);
    return ok(nlohmann::json::array());
  });
  // Nothing is stored for this history, so clearing it does no work.
  router.post("/visitHistory/clearAll", Access::Session, [](Call&) -> Outcome { return ok(); });
}

}  // namespace vantu::api
