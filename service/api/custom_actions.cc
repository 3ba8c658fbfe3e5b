// Reader custom actions: list, create, change, delete, reorder, and the address
// of an action run on a card, with the card's values filled in.
#include <algorithm>
#include <cctype>
#include <functional>
#include <map>

#include "api/backend.h"
#include "api/file_services.h"
#include "api/mark_export.h"
#include "store/cards.h"
#include "store/custom_actions.h"
#include "store/marks.h"
#include "transfer/html_render.h"

namespace vantu::api {
namespace {

using http::Access;
using http::Call;
using http::Code;
using http::fail;
using http::ok;
using http::Outcome;
using nlohmann::json;

// Stores each user's custom actions, which are named address templates with cover settings, and
// fills a template with one card's values. Create and update check the address scheme with
// acceptableUrl before the store is touched. The value route checks the template the same way,
// then builds lazy fillers for the card and replaces each known bracketed name with its
// percent-encoded value. kNameLimit and kUrlLimit bound the text parameters, and kMaxActions caps
// both a user's action count and the ids in one reorder.
constexpr std::size_t kNameLimit = 50;
constexpr std::size_t kUrlLimit = 4096;
constexpr std::size_t kMaxActions = 1000;

// An address with a scheme ("name://..."). Schemes that run code or read local
// files in the browser are refused: the address is opened for the user later.
bool acceptableUrl(const std::string& url) {
  const auto at = url.find("://");
  // A non-empty scheme is needed before "://", so "mailto:x" and "://x" are both refused.
  if (at == std::string::npos || at == 0) return false;
  std::string scheme = url.substr(0, at);
  // Follows the RFC 3986 scheme form: a letter, then letters, digits, '+', '-' or '.'.
  if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return false;
  for (auto& c : scheme) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return scheme != "javascript" && scheme != "data" && scheme != "vbscript" && scheme != "file";
}

// RFC 3986 percent-encoding of everything but the unreserved characters.
std::string percentEncoded(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : value) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // These are the high and low nibbles of the byte, so a space (0x20) becomes "%20", and each
      // byte of a multi-byte UTF-8 character is encoded separately.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// The values the action editor offers as "[name]", each made only when the address asks for it.
using Filler = std::function<std::string()>;

// Every filler captures card, backend and files by reference, so the map must be used while the
// card is alive, as the value route does within one expression. The transparent comparator lets
// fillPlaceholders look names up by string_view.
std::map<std::string, Filler, std::less<>> placeholderValues(Backend& backend, FileServices& files, std::int64_t userId,
                                                             const store::Card& card) {
  return {
      {"card_title", [&card] { return card.title; }},
      {"card_des", [&card] { return card.description; }},
      {"web_url", [&card] { return card.targetUrl; }},
      {"vantu_url", [&card] { return "vantu://card?id=" + std::to_string(card.id); }},
      {"cover_url", [&card] { return card.cover; }},
      {"content_html", [&card] { return transfer::renderHtml(card.content, transfer::TextForm::SafeHtml); }},
      {"content_markdown", [&card] { return transfer::renderHtml(card.content, transfer::TextForm::Markdown); }},
      {"snapshot_html", [&, userId] { return readSnapshot(backend, files, userId, card).value_or(""); }},
      {"annote_markdown",
       [&, userId] {
         return exportMarks(store::cardMarks(backend.db, userId, card.id, store::Suggestions::Leave),
                            ExportFormat::Markdown);
       }},
  };
}

// Replaces every known "[name]" with its value, percent-encoded; anything else stays as written.
std::string fillPlaceholders(const std::string& url, const std::map<std::string, Filler, std::less<>>& values) {
  std::string out;
  for (std::size_t i = 0; i < url.size();) {
    // An opening bracket with no ']' after it is copied as written.
    const auto close = url[i] == '[' ? url.find(']', i) : std::string::npos;
    if (close != std::string::npos) {
      // The name is the text between '[' and the next ']'. When it is unknown, only the '[' is
      // copied and scanning resumes at the next character, so "[x][web_url]" keeps "[x]", and
      // "[[web_url]" gives "[" followed by the address.
      if (auto value = values.find(std::string_view(url).substr(i + 1, close - i - 1)); value != values.end()) {
        // A filler runs once for each occurrence, and its value is appended to out without being
        // scanned for brackets again: a title "a b" turns "?q=[card_title]" into "?q=a%20b".
        out += percentEncoded(value->second());
        i = close + 1;
        continue;
      }
    }
    out += url[i++];
  }
  return out;
}

json actionJson(const store::CustomAction& a) {
  // The id is sent as a string, coverType as null when it is unset, and position under the name
  // index.
  return {{"id", std::to_string(a.id)},
          {"name", a.name},
          {"url", a.url},
          {"type", a.type},
          {"coverType", a.coverType ? json(*a.coverType) : json(nullptr)},
          {"coverContent", a.coverContent},
          {"coverAdaptive", a.coverAdaptive},
          {"index", a.position}};
}

std::optional<std::string> trimmed(std::optional<std::string> text) {
  // An absent parameter stays absent, and one that is all whitespace becomes empty so the callers'
  // empty checks catch it; "  a b \n" gives "a b".
  if (!text) return text;
  const auto first = text->find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  return text->substr(first, text->find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

void registerCustomActions(http::Router& router, Backend& backend, FileServices& files) {
  router.get("/userDefineAPI/list", Access::Session, [&backend](Call& call) -> Outcome {
    json list = json::array();
    for (const auto& a : store::listCustomActions(backend.db, call.session.userId)) list.push_back(actionJson(a));
    return ok(std::move(list));
  });

  router.post("/userDefineAPI/new", Access::Session, [&backend](Call& call) -> Outcome {
    auto& p = call.params;
    store::CustomAction action;
    action.name = trimmed(p.text("name", kNameLimit)).value_or("");
    action.url = trimmed(p.text("url", kUrlLimit)).value_or("");
    // The only accepted value is 1, which is also the default when type is absent.
    action.type = static_cast<int>(p.integer("type", 1, 1).value_or(1));
    action.coverType = p.integer("coverType", 1, 2).transform([](auto v) { return static_cast<int>(v); });
    action.coverContent = p.text("coverContent", kUrlLimit).value_or("");
    action.coverAdaptive = p.flag("coverAdaptive").value_or(false);
    if (action.name.empty()) p.reject("missing parameter name");
    if (action.url.empty()) p.reject("missing parameter url");
    if (auto f = p.failure()) return std::unexpected(*f);
    // Checked only after the parameter failures, so a missing url is reported as missing rather
    // than malformed.
    if (!acceptableUrl(action.url)) return fail(Code::MalformedUrl, "Malformed URL Scheme");
    // With 999 actions stored the next one is created; with 1000 it is refused.
    if (store::listCustomActions(backend.db, call.session.userId).size() >= kMaxActions) {
      return fail(Code::BadRequest, "at most 1000 custom actions");
    }
    return ok(actionJson(store::createCustomAction(backend.db, call.session.userId, action)));
  });

  router.post("/userDefineAPI/update", Access::Session, [&backend](Call& call) -> Outcome {
    auto& p = call.params;
    const auto id = p.requiredId("id");
    store::CustomActionChanges changes;
    // Every field is optional, and an absent parameter leaves that field unchanged in the store.
    changes.name = trimmed(p.text("name", kNameLimit));
    changes.url = trimmed(p.text("url", kUrlLimit));
    // Accepts -1 to 2 here, unlike create's 1 to 2.
    changes.coverType = p.integer("coverType", -1, 2).transform([](auto v) { return static_cast<int>(v); });
    changes.coverContent = p.text("coverContent", kUrlLimit);
    changes.coverAdaptive = p.flag("coverAdaptive");
    if (changes.name && changes.name->empty()) p.reject("name must not be empty");
    if (auto f = p.failure()) return std::unexpected(*f);
    // A url that is empty after trimming also fails here, because acceptableUrl needs a scheme.
    if (changes.url && !acceptableUrl(*changes.url)) return fail(Code::MalformedUrl, "Malformed URL Scheme");
    if (!store::updateCustomAction(backend.db, call.session.userId, id, changes)) {
      return fail(Code::NotFound, "Custom action not found");
    }
    return ok();
  });

  router.post("/userDefineAPI/delete/{id}", Access::Session, [&backend](Call& call) -> Outcome {
    if (!store::deleteCustomAction(backend.db, call.session.userId, call.pathId)) {
      return fail(Code::NotFound, "Custom action not found");
    }
    return ok();
  });

  router.post("/userDefineAPI/sort", Access::Session, [&backend](Call& call) -> Outcome {
    const auto ids = call.params.joinedIds("ids");
    if (ids.empty()) call.params.reject("missing parameter ids");
    if (ids.size() > kMaxActions) call.params.reject("at most 1000 ids");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    // The store returns false when any id is not one of the user's actions, and that is answered
    // as a bad request.
    if (!store::sortCustomActions(backend.db, call.session.userId, ids)) {
      return fail(Code::BadRequest, "ids must all be your custom actions");
    }
    return ok();
  });

  router.post("/userDefineAPI/action/value", Access::Session, [&backend, &files](Call& call) -> Outcome {
    const auto url = call.params.required("url", kUrlLimit);
    const auto cardId = call.params.requiredId("userSearchEngineID");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    // The template is checked, not the filled result. A placeholder can't form the scheme, because
    // '[' fails the leading-letter check, and filled values are percent-encoded, so they add no
    // ':' or '/'.
    if (!acceptableUrl(url)) return fail(Code::MalformedUrl, "Malformed URL Scheme");
    auto card = store::getCard(backend.db, call.session.userId, cardId);
    if (!card) return fail(Code::NotFound, "Card not found");
    return ok(fillPlaceholders(url, placeholderValues(backend, files, call.session.userId, *card)));
  });
}

}  // namespace vantu::api
