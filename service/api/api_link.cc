// Saving from outside the client: the personal API link ("/save/" + key), which saves a web
// page or a memo with the key in place of a session, and the bookmarklet's quick-save page
// ("/my/tool/collection"), which saves the page it was opened for in the browser's own session.
#include <array>

#include <httplib.h>

#include "api/backend.h"
#include "api/records.h"
#include "api/tag_names.h"
#include "auth/credentials.h"
#include "http/html_escape.h"
#include "http/html_page.h"
#include "http/server.h"
#include "store/accounts.h"

namespace vantu::api {
namespace {

using http::Access;
using http::Call;
using http::Code;
using http::fail;
using http::ok;
using http::Outcome;

// These are length limits for fields read from a save request. kMemoLimit bounds a memo's content
// on /save/{key}, and kDescriptionLimit bounds the quick save's description.
constexpr std::size_t kUrlLimit = 4096;
constexpr std::size_t kTitleLimit = 1000;
constexpr std::size_t kMemoLimit = 3000;
constexpr std::size_t kDescriptionLimit = 10000;

// The quick-save page's own session: sent only to this page and only by this page's own form
// (SameSite=Strict), so another site can neither read it nor post a save with it.
constexpr std::string_view kQuickSaveCookie = "vantu_quick_save";
constexpr std::string_view kQuickSavePath = "/my/tool/collection";
// The fields the bookmarklet passes on, carried through the sign-in form unchanged.
constexpr std::array<const char*, 6> kPageFields{"url", "title", "description", "groupId", "tags", "starTarget"};

// Finds one cookie in a Cookie header by splitting on ";" and dropping leading spaces, and returns
// its value, or an empty string when it is absent. The name must be followed directly by "=", so
// "a=1; vantu_quick_save=xyz" gives "xyz", while a cookie named vantu_quick_save2 does not match.
std::string cookieValue(const std::string& header, std::string_view name) {
  for (std::size_t at = 0; at < header.size();) {
    // A last pair without ";" ends at the header's end, and at then moves past size(), which ends
    // the loop.
    const auto end = std::min(header.find(';', at), header.size());
    auto pair = std::string_view(header).substr(at, end - at);
    while (pair.starts_with(' ')) pair.remove_prefix(1);
    if (pair.starts_with(name) && pair.size() > name.size() && pair[name.size()] == '=') {
      return std::string(pair.substr(name.size() + 1));
    }
    at = end + 1;
  }
  return "";
}

// Each value is HTML-escaped, so quotes or "<" in a page title cannot break out of the value
// attribute.
std::string hiddenFields(const httplib::Request& req) {
  std::string html;
  for (const char* name : kPageFields) {
    html += "<input type=\"hidden\" name=\"" + std::string(name) + "\" value=\"" +
            http::escapeHtml(req.get_param_value(name)) + "\">";
  }
  return html;
}

// One instance serves both the GET and the POST handler registered below. It holds only the
// backend and a nonce fixed at construction.
class QuickSavePage {
 public:
  explicit QuickSavePage(Backend& backend) : backend_(backend) {}

  // The bookmarklet opens this with the page; it posts the page to itself at once, so the save
  // carries this page's session cookie.
  void open(const httplib::Request& req, httplib::Response& res) {
    // The URL is checked before any form is built, so a non-web address gets an error page instead
    // of an auto-submitting form.
    if (!isWebAddress(req.get_param_value("url"))) {
      return http::sendHtmlPage(res, 400, "This page cannot be saved",
                                "<p>Only web pages (http or https addresses) can be saved to Vantu.</p>");
    }
    // The script carries nonce_, the same value handed to sendHtmlPage. The noscript button lets a
    // browser without script post the form by hand.
    const std::string body = "<form method=\"post\" action=\"" + std::string(kQuickSavePath) + "\">" +
                             hiddenFields(req) +
                             "<p id=\"status\">Saving to Vantu…</p><noscript><div class=\"actions\">"
                             "<button class=\"primary\">Save</button></div></noscript></form><script nonce=\"" +
                             nonce_ + "\">document.forms[0].submit();</script>";
    http::sendHtmlPage(res, 200, "Vantu", body, nonce_);
  }

  void save(const httplib::Request& req, httplib::Response& res) {
    std::optional<std::int64_t> userId;
    // Credentials in the request take precedence over an existing cookie, so a posted sign-in form
    // always opens a new session. The bookmarklet's automatic post relies on the cookie instead.
    if (req.has_param("account")) {
      auto signedIn = signIn(req, res);
      if (!signedIn) return signInPage(req, res, signedIn.error().message);
      userId = *signedIn;
    } else if (auto session = authenticator(backend_)(cookieValue(req.get_header_value("Cookie"), kQuickSaveCookie))) {
      userId = session->userId;
    } else {
      // With neither credentials nor a valid cookie, the sign-in page is shown with no message and
      // status 200. A failed sign-in shows its message with status 401.
      return signInPage(req, res, "");
    }
    auto saved = saveCard(req, *userId);
    if (!saved) {
      return http::sendHtmlPage(res, 400, "The page was not saved", "<p>" + http::escapeHtml(saved.error()) + "</p>");
    }
    http::sendHtmlPage(res, 200, "Saved to Vantu",
                       "<p>" + http::escapeHtml(saved->title) +
                           "</p><p class=\"note\">This window closes by itself.</p><script nonce=\"" + nonce_ +
                           "\">setTimeout(function () { window.close(); }, 750);</script>",
                       nonce_);
  }

 private:
  // Checks the account and password as the sign-in does (attempt limits included) and keeps the
  // new session in this page's cookie.
  std::expected<std::int64_t, http::Failure> signIn(const httplib::Request& req, httplib::Response& res) {
    // The Call is built by hand so that checkPassword sees the parameters a normal sign-in sends:
    // userName, and the MD5 hex digest of the typed password.
    http::Call call{req,
                    http::Params({{"userName", req.get_param_value("account")},
                                  {"password", auth::md5Hex(req.get_param_value("password"))}}),
                    {},
                    0,
                    {},
                    {}};
    auto userId = checkPassword(backend_, call, http::Code::WrongAccountOrPassword, "Email or password is incorrect");
    if (!userId) return userId;
    const bool secure = req.get_header_value("X-Forwarded-Proto") == "https";
    // Max-Age is in seconds, so kLongSessionMs is divided by 1000. Path limits the cookie to this
    // page, and Secure is added only when X-Forwarded-Proto says https.
    res.set_header("Set-Cookie", std::string(kQuickSaveCookie) + "=" + openSession(backend_, *userId, kLongSessionMs) +
                                     "; Path=" + std::string(kQuickSavePath) +
                                     "; Max-Age=" + std::to_string(kLongSessionMs / 1000) +
                                     "; HttpOnly; SameSite=Strict" + (secure ? "; Secure" : ""));
    return userId;
  }

  void signInPage(const httplib::Request& req, httplib::Response& res, const std::string& problem) {
    const std::string body =
        "<p>Sign in to save <b>" + http::escapeHtml(req.get_param_value("title")) + "</b> to your library.</p>" +
        (problem.empty() ? "" : "<p class=\"note\">" + http::escapeHtml(problem) + "</p>") +
        "<form method=\"post\" action=\"" + std::string(kQuickSavePath) + "\">" + hiddenFields(req) +
        "<label>E-mail address<input name=\"account\" required maxlength=\"254\" autocomplete=\"username\" "
        "autofocus></label><label>Password<input name=\"password\" type=\"password\" required "
        "autocomplete=\"current-password\"></label><div class=\"actions\"><button class=\"primary\">Sign in and "
        "save</button></div></form><p class=\"note\">An account without a password sets one first under My Account "
        "in Vantu.</p>";
    http::sendHtmlPage(res, problem.empty() ? 200 : 401, "Save to Vantu", body);
  }

  std::expected<store::Card, std::string> saveCard(const httplib::Request& req, std::int64_t userId) {
    http::Params params(req.params);
    store::NewCard card;
    card.targetUrl = params.text("url", kUrlLimit).value_or("");
    card.title = params.text("title", kTitleLimit).value_or("");
    card.description = params.text("description", kDescriptionLimit).value_or("");
    card.star = params.flag("starTarget").value_or(false);
    // groupId is read only when it is non-empty. A malformed id is recorded in params and surfaces
    // at the failure check below.
    if (!params.text("groupId").value_or("").empty()) card.folderId = params.id("groupId");
    if (!params.text("tags").value_or("").empty()) {
      // The bookmarklet joins tag names with ","; the card form sends them so too.
      http::Params tags({{"tagsStr", req.get_param_value("tags")}});
      card.tagPaths = tagPathsFromList(tags, "tagsStr");
      if (auto f = tags.failure()) return std::unexpected(f->message);
    }
    if (auto f = params.failure()) return std::unexpected(f->message);
    if (!isWebAddress(card.targetUrl)) return std::unexpected("Only web pages (http or https addresses) can be saved.");
    card.type = store::CardType::Website;
    // refreshTitle is computed first, while the title is still empty, and only then is the URL put
    // in its place.
    card.refreshTitle = card.title.empty();
    if (card.title.empty()) card.title = card.targetUrl;
    card.fetchPage = true;
    auto created = store::createCard(backend_.db, userId, card);
    // A preset folder deleted since the bookmarklet was made: the inbox takes the page.
    if (!created && created.error() == store::CardError::FolderNotFound) {
      card.folderId.reset();
      created = store::createCard(backend_.db, userId, card);
    }
    if (!created) return std::unexpected("The page could not be saved.");
    // A card that createCard reports as not finished is handed to backend.pages, and
    // announceSavedCard runs in either case.
    if (!created->finished) backend_.pages.enqueue(created->id);
    announceSavedCard(backend_, userId, *created, {});
    return *created;
  }

  static bool isWebAddress(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

  Backend& backend_;
  // This is the first 22 characters of a new token, drawn once when the page object is created.
  std::string nonce_ = auth::newToken().substr(0, 22);
};

}  // namespace

void registerQuickSavePage(http::Server& server, Backend& backend) {
  // Both handlers capture the same shared_ptr, which keeps the single page object alive as long as
  // the server holds them.
  auto page = std::make_shared<QuickSavePage>(backend);
  server.onGet(std::string(kQuickSavePath),
               [page](const httplib::Request& req, httplib::Response& res) { page->open(req, res); });
  server.onPost(std::string(kQuickSavePath),
                [page](const httplib::Request& req, httplib::Response& res) { page->save(req, res); });
}

void registerApiLink(http::Router& router, Backend& backend) {
  router.post("/save/{key}", Access::Public, [&backend](Call& call) -> Outcome {
    auto& p = call.params;
    store::NewCard card;
    card.targetUrl = p.text("url", kUrlLimit).value_or("");
    card.title = p.text("title", kTitleLimit).value_or("");
    card.content = p.text("content", kMemoLimit).value_or("");
    // A request needs a url, a content, or both, and one with both empty is rejected.
    if (card.targetUrl.empty() && card.content.empty()) p.reject("url (a web page) or content (a memo) is required");
    if (!card.targetUrl.empty() && !card.targetUrl.starts_with("http://") && !card.targetUrl.starts_with("https://")) {
      p.reject("url must be an http(s) address");
    }
    // Parameters are validated before the key is looked up, so a malformed request gets the
    // parameter failure whatever its key.
    if (auto f = p.failure()) return std::unexpected(*f);
    // The key from the path is hashed and matched against the secretHash stored by
    // /user/createApiKey.
    const auto userId = store::userByApiKey(backend.db, auth::secretHash(call.pathKey));
    if (!userId) return fail(Code::TokenUnknown, "Unknown API key");

    if (card.targetUrl.empty()) {
      card.type = store::CardType::Note;
    } else {
      card.type = store::CardType::Website;
      card.content.clear();  // a page's article comes from the page itself
      card.refreshTitle = card.title.empty();
      if (card.title.empty()) card.title = card.targetUrl;
      card.fetchPage = true;
    }
    // Unlike the quick save, this route sets no folder or tags and makes no retry, and any
    // createCard error gives the same reply.
    auto created = store::createCard(backend.db, *userId, card);
    if (!created) return fail(Code::Unknown, "The card could not be saved");
    if (!created->finished) backend.pages.enqueue(created->id);
    announceSavedCard(backend, *userId, *created, {});
    return ok(cardJson(*created));
  });
}

}  // namespace vantu::api
