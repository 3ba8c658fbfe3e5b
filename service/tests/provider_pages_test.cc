// Provider sign-in and binding through the local consent pages, the hand-over page, unbinding.
#include <sodium.h>

#include <httplib.h>

#include "http/url_text.h"
#include "tests/harness.h"

namespace vantu::testing {
namespace {

// sodium_base64_encoded_len counts a terminating NUL byte. The buffer is therefore one byte longer
// than the Base64 text, and sodium_bin2base64 writes that NUL into the last slot. The ORIGINAL
// variant uses the standard alphabet with '=' padding.
std::string base64(const std::string& text) {
  std::string out(sodium_base64_encoded_len(text.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  // Drops the trailing NUL that the encoded length counted, so the returned string holds only the
  // Base64 characters.
  out.resize(out.size() - 1);
  return out;
}

// Builds the state a provider sign-in carries: JSON with the address to return to and
// redirectToWeb set to false, Base64-encoded the way the consent endpoints receive it.
std::string signInState(const std::string& redirectUrl) {
  return base64(json{{"redirectUrl", redirectUrl}, {"redirectToWeb", false}}.dump());
}

// A binding state carries an existing session token under "Authorization" instead of a return
// address. The consent answer then attaches the provider account to that session's user rather
// than signing anyone in, and an unknown token is refused with 400.
std::string bindingState(const std::string& token) { return base64(json{{"Authorization", token}}.dump()); }

class ProviderPagesTest : public ServiceTest {
 protected:
  // Opens a provider's consent form. The state is percent-encoded because Base64 can contain '+',
  // '/' and '='. A Referer is sent only when one is given; the form keeps its origin as the hidden
  // opener value.
  httplib::Result consent(const std::string& provider, const std::string& state, const std::string& referer = "") {
    httplib::Client client("127.0.0.1", service_->port());
    httplib::Headers headers;
    if (!referer.empty()) headers.emplace("Referer", referer);
    return client.Get("/c/api/" + provider + "/login?state=" + vantu::http::encodeQueryParam(state), headers);
  }

  // Submits the consent form as the page would, with the state, the provider account name, the
  // opener origin and the answer. The answer is "allow" unless a test passes "cancel". The fields
  // go form-encoded, so the state needs no manual escaping.
  httplib::Result answer(const std::string& provider, const std::string& state, const std::string& account,
                         const std::string& opener = "", const std::string& choice = "allow") {
    httplib::Client client("127.0.0.1", service_->port());
    return client.Post("/c/api/" + provider + "/login",
                       httplib::Params{{"state", state}, {"account", account}, {"opener", opener}, {"answer", choice}});
  }

  // Plain GET of a path, used to follow a redirect's Location or to open the hand-over page
  // directly.
  httplib::Result page(const std::string& location) {
    httplib::Client client("127.0.0.1", service_->port());
    return client.Get(location);
  }

  // The query value of a redirect's Location.
  static std::string queryValue(const std::string& location, const std::string& name) {
    httplib::Params params;
    // If the location has no '?', find gives npos, and npos + 1 wraps to 0, so the whole string is
    // parsed. A name that is absent yields "", which lets tests assert that a value was dropped.
    vantu::http::parseQueryText(location.substr(location.find('?') + 1), params);
    auto found = params.find(name);
    return found == params.end() ? "" : found->second;
  }
};

TEST_F(ProviderPagesTest, SignInCreatesOneAccountPerProviderAccountAndHandsTheTokenOver) {
  const std::string back = "vantu-app://localhost/inbox";
  auto form = consent("google", signInState(back), "vantu-app://localhost/signin");
  ASSERT_EQ(form->status, 200);
  EXPECT_NE(form->body.find("Sign in with Google"), std::string::npos);
  EXPECT_NE(form->body.find("value=\"vantu-app://localhost\""), std::string::npos) << "opener kept";

  auto first = answer("google", signInState(back), "ada@example.com", "vantu-app://localhost");
  // A successful answer is a 303 to the hand-over page under /my/. Its query carries the new
  // session token and next, which equals the state's redirectUrl.
  ASSERT_EQ(first->status, 303);
  const std::string location = first->get_header_value("Location");
  ASSERT_TRUE(location.starts_with("/my/?"));
  const std::string token = queryValue(location, "token");
  EXPECT_EQ(queryValue(location, "next"), back);
  auto info = get("/userInfo", {}, token);
  ASSERT_EQ(info.code(), 200);
  // A Google account shows up as type 3, with its name filling nickName and googleEmail and
  // leaving appleEmail empty.
  EXPECT_EQ(info.data()["thirdAccounts"], json::parse(R"([{"type":3,"nickName":"ada@example.com",
      "appleEmail":"","googleEmail":"ada@example.com"}])"));

  // A second sign-in with the same Google account, even without an opener, must resolve to the
  // same user id.
  auto again = answer("google", signInState(back), "ada@example.com");
  EXPECT_EQ(get("/userInfo", {}, queryValue(again->get_header_value("Location"), "token")).data()["id"],
            info.data()["id"]);
  // The same name at another provider is another account.
  auto apple = answer("apple", signInState(back), "ada@example.com");
  EXPECT_NE(get("/userInfo", {}, queryValue(apple->get_header_value("Location"), "token")).data()["id"],
            info.data()["id"]);

  // The hand-over page posts the token only to the interface's origins; without an opener it
  // goes on to the address the sign-in came from.
  auto handOver = page(location);
  ASSERT_EQ(handOver->status, 200);
  EXPECT_NE(handOver->body.find(R"("type":"signin")"), std::string::npos);
  // targets lists only the kept opener origin, so the page posts the token to no other window
  // origin.
  EXPECT_NE(handOver->body.find(R"("targets":["vantu-app://localhost"])"), std::string::npos) << handOver->body;
  // Without an opener the fallback link is the state's address with the token and autoLogin=true
  // appended.
  EXPECT_NE(handOver->body.find("vantu-app://localhost/inbox?token=" + token + "&autoLogin=true"), std::string::npos);
  // The Content-Security-Policy allows scripts only by nonce, so the page's own inline script runs
  // and injected ones do not.
  EXPECT_NE(handOver->get_header_value("Content-Security-Policy").find("script-src 'nonce-"), std::string::npos);
}

TEST_F(ProviderPagesTest, RefusesStatesThatAreDamagedOrLeadElsewhere) {
  const struct {
    const char* what;
    std::string state;
  } cases[] = {
      {"not Base64", "%%%"},
      {"not JSON", base64("redirectUrl")},
      {"another site", signInState("https://evil.example/steal")},
      {"a look-alike origin", signInState("http://127.0.0.1.evil.example/")},
      {"a script address", signInState("javascript:alert(1)")},
      {"no address", base64(R"({"redirectToWeb":false})")},
      {"an unknown session", bindingState("not-a-token")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(consent("weibo", c.state)->status, 400) << c.what;
    EXPECT_EQ(answer("weibo", c.state, "someone")->status, 400) << c.what;
  }
  // Hostile names are refused, a cancel changes nothing, an unknown opener is dropped.
  const std::string ok = signInState("vantu-app://localhost/");
  // An account name containing markup is refused with 400, and so is an empty one.
  EXPECT_EQ(answer("weixin", ok, "<script>")->status, 400);
  EXPECT_EQ(answer("weixin", ok, "")->status, 400);
  // A cancel answers 200 with no redirect, so no token is issued.
  EXPECT_EQ(answer("weixin", ok, "wei", "", "cancel")->status, 200);
  auto signedIn = answer("weixin", ok, "wei", "https://evil.example");
  // An opener that is not an interface origin is left out of the redirect's query rather than
  // failing the sign-in.
  EXPECT_EQ(queryValue(signedIn->get_header_value("Location"), "opener"), "");
  // The hand-over page also ignores a foreign opener and next given straight in its own query:
  // neither may appear anywhere in the body.
  auto foreign = page("/my/?token=abc&opener=https%3A%2F%2Fevil.example&next=https%3A%2F%2Fevil.example%2F");
  EXPECT_EQ(foreign->body.find("evil.example"), std::string::npos) << foreign->body;
}

TEST_F(ProviderPagesTest, BindingRecordsTheAccountAndUnbindingKeepsAWayIn) {
  // Binds a weixin account to the fixture's session token_ and names a local development origin as
  // the opener.
  auto bound = answer("weixin", bindingState(token_), "owner-wx", "http://127.0.0.1:3000");
  ASSERT_EQ(bound->status, 303);
  const std::string location = bound->get_header_value("Location");
  // A binding goes back to the account settings page, not to /my/, and that page reports a
  // bindAccount result.
  EXPECT_TRUE(location.starts_with("/my/settings/account")) << location;
  EXPECT_NE(page(location)->body.find(R"("type":"bindAccount")"), std::string::npos);
  // A weixin account is listed as type 2.
  EXPECT_EQ(get("/userInfo", {}, token_).data()["thirdAccounts"][0]["type"], 2);

  // A provider account belongs to one Vantu account.
  const std::string other = signIn("other@example.org");
  // A provider account that is already bound to one user cannot be bound to another; the attempt
  // is refused with 409.
  EXPECT_EQ(answer("weixin", bindingState(other), "owner-wx")->status, 409);

  // The owner has an e-mail address to sign in with, so unbinding is fine.
  EXPECT_EQ(post("/weixin/unbind", {}, token_).code(), 200);
  EXPECT_TRUE(get("/userInfo", {}, token_).data()["thirdAccounts"].empty());

  // An account made by a provider sign-in has no other way in until a second provider is bound.
  auto made = answer("weibo", signInState("vantu-app://localhost/"), "only-weibo");
  const std::string token = queryValue(made->get_header_value("Location"), "token");
  // This user came in only through weibo, so unbinding weibo is refused with -1. Once Google is
  // bound, weibo can go, and then Google becomes the only way in and its unbind is refused in
  // turn.
  EXPECT_EQ(post("/weibo/unbindLinnk", {}, token).code(), -1);
  ASSERT_EQ(answer("google", bindingState(token), "second@example.com")->status, 303);
  EXPECT_EQ(post("/weibo/unbindLinnk", {}, token).code(), 200);
  EXPECT_EQ(post("/google/unbind", {}, token).code(), -1);
}

// The hand-over page picks its message from the path alone: the two settings paths name their
// binding type, and /my sends a null message.
TEST_F(ProviderPagesTest, HandOverPageNamesTheResultByPath) {
  const struct {
    const char* path;
    const char* message;
  } cases[] = {
      {"/my/settings/integrations", R"("message":{"type":"bindIntegration"})"},
      {"/my/settings/account", R"("message":{"type":"bindAccount"})"},
      {"/my", R"("message":null)"},
  };
  for (const auto& c : cases) {
    auto reply = page(c.path);
    ASSERT_EQ(reply->status, 200) << c.path;
    EXPECT_NE(reply->body.find(c.message), std::string::npos) << c.path;
  }
}

}  // namespace
}  // namespace vantu::testing
