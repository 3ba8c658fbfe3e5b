// Local stand-in for the outside sign-in providers: a consent page per provider that signs in
// (or binds) a provider account, and the hand-over page that passes the result to the window
// that opened the pop-up.
#include "api/stand_ins/provider_pages.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include <httplib.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "http/html_escape.h"
#include "http/html_page.h"
#include "http/server.h"
#include "http/url_text.h"
#include "store/accounts.h"
#include "store/third_accounts.h"

namespace vantu::api {
namespace {

using http::escapeHtml;
using nlohmann::json;

// One sign-in provider. word builds the /c/api/<word>/login path, type is the number stored with
// bound accounts, and unbindPath is the session route that removes the binding.
struct Provider {
  const char* word;   // path word
  const char* label;  // shown on the pages
  int type;           // ThirdPartyType
  const char* unbindPath;
};

// Types 0 to 3. consent asks types 1 and 3 for an e-mail address and the others for an account
// name.
constexpr std::array<Provider, 4> kProviders{{
    {"weibo", "Weibo", 0, "/weibo/unbindLinnk"},
    {"apple", "Apple", 1, "/apple/unbind"},
    {"weixin", "WeChat", 2, "/weixin/unbind"},
    {"google", "Google", 3, "/google/unbind"},
}};

// Counted in characters by http::countChars, not in bytes, to match the form's maxlength.
constexpr std::size_t kMaxAccountChars = 100;
// The companion extension's hand-over address, which the sign-in state may name.
constexpr std::string_view kExtensionLogin = "Vantu-Safari://login";
// Always the first hand-over target, whatever the opener.
constexpr std::string_view kDesktopOrigin = "vantu-app://localhost";

// What the `state` of a provider page asks for: a sign-in coming back to `redirectUrl`, or a
// binding for the session in `Authorization`.
struct State {
  // Stays empty for a binding.
  std::string redirectUrl;
  // Set only when the state carried a valid session token. Its presence chooses binding over
  // sign-in.
  std::optional<std::int64_t> bindingUser;
};

// Decodes standard Base64 with padding, and any character outside that alphabet fails. The buffer
// is as long as the input, which is always enough, and is cut down to the decoded length.
std::optional<std::string> decodeBase64(const std::string& text) {
  std::string bytes(text.size(), '\0');
  std::size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(), nullptr,
                        &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

// "scheme://host[:port]" of an absolute address, when it has one.
std::optional<std::string> originOf(std::string_view url) {
  const auto scheme = url.find("://");
  if (scheme == std::string_view::npos || scheme == 0) return std::nullopt;
  const auto end = url.find_first_of("/?#", scheme + 3);
  return std::string(url.substr(0, end));
}

// Refuses control bytes, space, DEL, double quote, angle brackets and backslash. Bytes from 0x80
// up pass, so UTF-8 names are kept. "a b" fails on the space.
bool plainText(std::string_view text) {
  for (unsigned char c : text) {
    if (c <= 0x20 || c == 0x7f || c == '"' || c == '<' || c == '>' || c == '\\') return false;
  }
  return true;
}

// Serves every provider's consent form (GET), its answer (POST) and the hand-over page under /my.
// One instance is shared by all the handlers and holds the allowed extra origins and the script
// nonce.
class Pages {
 public:
  Pages(Backend& backend, std::vector<std::string> extraOrigins)
      : backend_(backend), extraOrigins_(std::move(extraOrigins)) {}

  void consent(const Provider& provider, const httplib::Request& req, httplib::Response& res) {
    // The state is checked when the form is shown and again when it is answered, since a session
    // may end between the two.
    auto state = readState(req);
    if (!state) return page(res, 400, "This sign-in link is not valid", errorOf(state));
    std::string opener;
    if (auto referer = originOf(req.get_header_value("Referer")); referer && interfaceOrigin(*referer)) {
      opener = *referer;
    }
    const bool binding = state->bindingUser.has_value();
    const std::string label = provider.label;
    const std::string accountLabel =
        provider.type == 1 || provider.type == 3 ? "E-mail address at " + label : "Account name at " + label;
    // The raw state is echoed, escaped, into the form, so the POST can read and check it again.
    const std::string body =
        "<p>" +
        std::string(binding ? "Connect a " + label + " account to your Vantu account."
                            : "Sign in to Vantu with your " + label + " account.") +
        "</p><p class=\"note\">This service stands in for " + label +
        " on this machine: the account is the one you name here.</p>"
        "<form method=\"post\"><input type=\"hidden\" name=\"state\" value=\"" +
        escapeHtml(req.get_param_value("state")) + "\"><input type=\"hidden\" name=\"opener\" value=\"" +
        escapeHtml(opener) + "\"><label>" + escapeHtml(accountLabel) +
        "<input name=\"account\" required maxlength=\"100\" autofocus></label>"
        "<div class=\"actions\"><button name=\"answer\" value=\"cancel\" formnovalidate>Cancel</button>"
        "<button name=\"answer\" value=\"allow\" class=\"primary\">Allow</button></div></form>";
    page(res, 200, binding ? "Connect " + label : "Sign in with " + label, body);
  }

  void answer(const Provider& provider, const httplib::Request& req, httplib::Response& res) {
    auto state = readState(req);
    if (!state) return page(res, 400, "This sign-in link is not valid", errorOf(state));
    // Cancel uses formnovalidate so it can post without an account. It is recognised here, before
    // the account is looked at.
    if (req.get_param_value("answer") != "allow") {
      return page(res, 200, "Cancelled", "<p>Nothing was changed. You can close this window.</p>");
    }
    const std::string account = req.get_param_value("account");
    // Refused when empty, longer than 100 characters, or holding any byte that plainText refuses.
    if (account.empty() || http::countChars(account) > kMaxAccountChars || !plainText(account)) {
      return page(res, 400, "Check the account name", "<p>Name the account in one word of at most 100 characters.</p>");
    }
    std::string opener = req.get_param_value("opener");
    // An opener that is not an interface origin is dropped, so it never reaches the hand-over
    // targets.
    if (!interfaceOrigin(opener)) opener.clear();

    if (state->bindingUser) {
      // A false result means this provider account is already bound to another user.
      if (!store::bindThirdAccount(backend_.db, *state->bindingUser, {provider.type, account})) {
        return page(res, 409, "Already connected",
                    "<p>This " + std::string(provider.label) + " account is connected to another Vantu account.</p>");
      }
      spdlog::info("user {} bound a {} account", *state->bindingUser, provider.word);
      // redirect drops an empty opener, leaving just "/my/settings/account".
      return redirect(res, "/my/settings/account", {{"opener", opener}});
    }

    // Sign-in path. A known provider account signs in its user. An unknown one creates a user
    // named after its first 30 bytes and binds the account to it.
    auto userId = store::userOfThirdAccount(backend_.db, provider.type, account);
    if (!userId) {
      auto created = store::createUser(backend_.db, {"", "", account.substr(0, 30), ""});
      if (!created) return page(res, 500, "Sign-in failed", "<p>The account could not be created.</p>");
      userId = *created;
      // The binding can still fail when the same account is bound by another request in the
      // meantime.
      if (!store::bindThirdAccount(backend_.db, *userId, {provider.type, account})) {
        return page(res, 409, "Sign-in failed", "<p>The account is being signed in elsewhere.</p>");
      }
    }
    // The long session's token travels to /my/ in the query. The /my handler then hands it to the
    // opener or continues to next.
    const std::string token = openSession(backend_, *userId, kLongSessionMs);
    redirect(res, "/my/", {{"token", token}, {"autoLogin", "true"}, {"opener", opener}, {"next", state->redirectUrl}});
  }

  // The page a pop-up ends on: it hands its result to the opener and closes; without an opener a
  // sign-in continues at the address it came from.
  void handOver(const httplib::Request& req, httplib::Response& res) {
    // A token means a sign-in; otherwise the path names what was bound. With neither, message is
    // null and next stays null, so the script does nothing.
    const std::string token = req.get_param_value("token");
    json message = nullptr;
    if (!token.empty()) {
      message = {{"type", "signin"}, {"token", token}, {"autoLogin", req.get_param_value("autoLogin") == "true"}};
    } else if (req.path.find("integrations") != std::string::npos) {
      message = {{"type", "bindIntegration"}};
    } else if (req.path.find("account") != std::string::npos) {
      message = {{"type", "bindAccount"}};
    }
    // Posted only to the interface's own origins, so no other page can read a token.
    json targets = json::array({std::string(kDesktopOrigin)});
    for (const auto& extra : extraOrigins_) targets.push_back(extra);
    const std::string opener = req.get_param_value("opener");
    // Skipped when it equals the desktop origin, which is already first in the list.
    if (interfaceOrigin(opener) && opener != kDesktopOrigin) targets.push_back(opener);
    json next = nullptr;
    const std::string back = req.get_param_value("next");
    if (!token.empty() && allowedRedirect(back, req)) {
      next = back + (back.find('?') == std::string::npos ? "?" : "&") + "token=" + http::encodeQueryParam(token) +
             "&autoLogin=true";
    }
    std::string data = json{{"message", message}, {"targets", targets}, {"next", next}}.dump(-1, ' ', true);
    for (std::size_t at = data.find('<'); at != std::string::npos; at = data.find('<', at)) {
      data.replace(at, 1, "\\u003c");
    }
    // The data sits in a non-executing JSON script. Only the second script runs, carrying the
    // nonce that page() also passes to sendHtmlPage.
    const std::string body =
        "<p id=\"status\">Done. You can close this window.</p>"
        "<script type=\"application/json\" id=\"handover\">" +
        data +
        "</script>"
        "<script nonce=\"" +
        nonce_ + "\">" + kHandOverScript + "</script>";
    page(res, 200, "Vantu", body);
  }

 private:
  // Posts the message once per target origin. postMessage delivers only to a matching opener and
  // errors are swallowed, so one list serves every interface. Without an opener or a message, it
  // follows next, replacing the current history entry.
  static constexpr const char* kHandOverScript =
      "(function () {"
      "var c = JSON.parse(document.getElementById('handover').textContent);"
      "if (window.opener && c.message) {"
      "  c.targets.forEach(function (origin) {"
      "    try { window.opener.postMessage(c.message, origin); } catch (e) {}"
      "  });"
      "  window.close();"
      "} else if (c.next) { location.replace(c.next); }"
      "})();";

  // The state is Base64 JSON. With an "Authorization" string it is a binding for that session's
  // user; otherwise it is a sign-in whose redirectUrl must pass allowedRedirect. Every malformed
  // case gets the same damaged message.
  std::expected<State, std::string> readState(const httplib::Request& req) {
    auto bytes = decodeBase64(req.get_param_value("state"));
    if (!bytes) return std::unexpected("The sign-in state is missing or damaged.");
    json state = json::parse(*bytes, nullptr, false);
    if (!state.is_object()) return std::unexpected("The sign-in state is missing or damaged.");
    if (auto token = state.find("Authorization"); token != state.end()) {
      if (!token->is_string()) return std::unexpected("The sign-in state is missing or damaged.");
      // The token is checked as any session token, so an ended session refuses the binding.
      auto session = authenticator(backend_)(token->get<std::string>());
      if (!session) return std::unexpected("Your session has ended. Sign in to Vantu again first.");
      return State{"", session->userId};
    }
    // A missing or non-string redirectUrl becomes "", which allowedRedirect refuses, so a sign-in
    // always needs a valid return address.
    auto redirectUrl = state.value("redirectUrl", json()).is_string() ? state["redirectUrl"].get<std::string>() : "";
    if (!allowedRedirect(redirectUrl, req)) {
      return std::unexpected("The sign-in would return to a page that is not Vantu.");
    }
    return State{redirectUrl, std::nullopt};
  }

  // Called only with a failed state; the message is escaped before it goes into the page.
  static std::string errorOf(const std::expected<State, std::string>& state) {
    return "<p>" + escapeHtml(state.error()) + "</p>";
  }

  bool interfaceOrigin(const std::string& origin) const {
    return !origin.empty() && http::originAllowed(origin, extraOrigins_);
  }

  // A sign-in may come back to the interface, to this service's web pages or to the extension.
  bool allowedRedirect(const std::string& url, const httplib::Request& req) const {
    // The extension address must match exactly. Any other address needs an origin that is an
    // interface origin or this service's own plain-http origin, taken from the Host header.
    if (url.empty() || !plainText(url)) return false;
    if (url == kExtensionLogin) return true;
    auto origin = originOf(url);
    if (!origin) return false;
    return interfaceOrigin(*origin) || *origin == "http://" + req.get_header_value("Host");
  }

  void redirect(httplib::Response& res, const std::string& path,
                std::initializer_list<std::pair<const char*, std::string>> query) {
    std::string location = path;
    char separator = '?';
    // The first kept parameter gets "?" and the rest "&", and empty values are skipped. token "t"
    // with an empty opener gives "?token=t".
    for (const auto& [name, value] : query) {
      if (value.empty()) continue;
      location += separator + std::string(name) + "=" + http::encodeQueryParam(value);
      separator = '&';
    }
    // A 303 makes the browser follow the POST with a GET. no-store matters because the location
    // may hold a session token.
    res.status = 303;
    res.set_header("Location", location);
    res.set_header("Cache-Control", "no-store");
  }

  void page(httplib::Response& res, int status, const std::string& title, const std::string& body) {
    http::sendHtmlPage(res, status, title, body, nonce_);
  }

  Backend& backend_;
  std::vector<std::string> extraOrigins_;
  // One per service run is enough: the pages carry no secrets of their own in the script.
  std::string nonce_ = auth::newToken().substr(0, 22);
};

}  // namespace

void registerProviderSignIn(http::Router& router, http::Server& server, Backend& backend,
                            std::vector<std::string> extraOrigins) {
  // One Pages object is shared by every provider's handlers.
  auto pages = std::make_shared<Pages>(backend, std::move(extraOrigins));
  for (const auto& provider : kProviders) {
    // For the word "google", this gives "/c/api/google/login", served with both GET and POST.
    const std::string path = std::string("/c/api/") + provider.word + "/login";
    // provider is captured by reference to its entry in the static kProviders array.
    server.onGet(path, [pages, &provider](const httplib::Request& req, httplib::Response& res) {
      pages->consent(provider, req, res);
    });
    server.onPost(path, [pages, &provider](const httplib::Request& req, httplib::Response& res) {
      pages->answer(provider, req, res);
    });
    router.post(provider.unbindPath, http::Access::Session, [&backend, &provider](http::Call& call) -> http::Outcome {
      // value() expects the session's user to exist.
      const auto user = store::findUser(backend.db, call.session.userId).value();
      const auto bound = store::thirdAccounts(backend.db, user.id);
      // Without an address for codes the other bound providers are the only ways back in.
      const bool otherWayIn = !user.email.empty() || !user.mobile.empty() ||
                              std::ranges::any_of(bound, [&](const auto& a) { return a.type != provider.type; });
      // With no e-mail, no mobile and only this provider bound, the call is refused and nothing is
      // removed.
      if (!otherWayIn) {
        return http::fail(http::Code::Unknown, "Please connect a new account before disconnect this account.");
      }
      store::unbindThirdAccount(backend.db, user.id, provider.type);
      return http::ok();
    });
  }
  // Matches "/my" and every path under "/my/", including the sign-in's "/my/", the account page
  // and the integrations page.
  server.onGet(R"(/my(/.*)?)",
               [pages](const httplib::Request& req, httplib::Response& res) { pages->handOver(req, res); });
}

}  // namespace vantu::api
