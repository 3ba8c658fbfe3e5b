// The personal API link saves pages and memos for the key's owner, and nothing without a live key;
// the bookmarklet's quick-save page saves a page in its own browser session.
#include <httplib.h>

#include "tests/harness.h"

namespace vantu::testing {
namespace {

class ApiLinkTest : public ServiceTest {
 protected:
  // Posts straight to /c/api/save/<key> with no Authorization header, so the key in the path is
  // the only credential; the reply is the usual JSON envelope with code and data.
  json save(const std::string& key, const httplib::Params& form) {
    httplib::Client client("127.0.0.1", service_->port());
    auto res = client.Post("/c/api/save/" + key, form);
    EXPECT_TRUE(res);
    return json::parse(res->body);
  }
  // Creates or renews the key for the token's owner and returns it as a string; the 200 check
  // prints the body when creation fails.
  std::string createKey(const std::string& token) {
    auto reply = post("/user/createApiKey", {}, token);
    EXPECT_EQ(reply.code(), 200) << reply.body;
    return reply.data().get<std::string>();
  }
};

TEST_F(ApiLinkTest, SavesPagesAndMemosForTheKeysOwner) {
  const auto key = createKey(token_);
  // A loopback page the service will not fetch, so the card stays as saved.
  auto page = save(key, {{"url", "http://127.0.0.1:9/a"}, {"title", "A page"}});
  ASSERT_EQ(page["code"], 200) << page;
  auto memo = save(key, {{"content", "remember the milk"}});
  ASSERT_EQ(memo["code"], 200) << memo;

  // The save reply carries the new card's userSearchEngineID, which the detail route takes as
  // bookmarkId.
  auto detail =
      get("/v4/bookmark/detail", {{"bookmarkId", page["data"]["userSearchEngineID"].get<std::string>()}}, token_);
  EXPECT_EQ(detail.data()["title"], "A page");
  EXPECT_EQ(detail.data()["targetURL"], "http://127.0.0.1:9/a");
  detail = get("/v4/bookmark/detail", {{"bookmarkId", memo["data"]["userSearchEngineID"].get<std::string>()}}, token_);
  EXPECT_EQ(detail.data()["content"], "remember the milk");
  // Another user never sees them.
  const auto other = signIn("other@example.org");
  // Any code other than 200 passes, so the test does not depend on which refusal the service
  // picks.
  EXPECT_NE(
      get("/v4/bookmark/detail", {{"bookmarkId", memo["data"]["userSearchEngineID"].get<std::string>()}}, other).code(),
      200);
}

TEST_F(ApiLinkTest, RefusesBadKeysAndForms) {
  const auto old = createKey(token_);
  const auto key = createKey(token_);  // renewing replaces the old key
  struct Case {
    const char* name;
    std::string key;
    httplib::Params form;
    int code;
  };
  // Each case pairs a key and form with the envelope code expected; the name labels a failing
  // case.
  const std::vector<Case> cases = {
      {"a replaced key", old, {{"content", "x"}}, -1004},
      {"an unknown key", "vk_0000", {{"content", "x"}}, -1004},
      {"neither page nor memo", key, {{"title", "x"}}, 400},
      {"a page that is not on the web", key, {{"url", "file:///etc/passwd"}}, 400},
  };
  for (const auto& c : cases) EXPECT_EQ(save(c.key, c.form)["code"], c.code) << c.name;
  ASSERT_EQ(post("/user/closeApiKey", {}, token_).code(), 200);
  // Closing the key refuses even the current key, with the same -1004 as an unknown one.
  EXPECT_EQ(save(key, {{"content", "x"}})["code"], -1004) << "a closed key";
}

// The quick-save page signs in with account and password, so SetUp gives the owner a password
// first.
class QuickSavePageTest : public ServiceTest {
 protected:
  static constexpr const char* kPath = "/my/tool/collection";
  static constexpr const char* kPassword = "tern-migration-7";

  void SetUp() override {
    ServiceTest::SetUp();
    ASSERT_EQ(post("/password/new", {{"password", md5(kPassword)}}, token_).code(), 200);
  }

  // Posts the form to the page with an optional Cookie header; an empty cookie sends none, as a
  // first visit would.
  httplib::Result send(const httplib::Params& form, const std::string& cookie = "") {
    httplib::Client client("127.0.0.1", service_->port());
    httplib::Headers headers;
    if (!cookie.empty()) headers.emplace("Cookie", cookie);
    return client.Post(kPath, headers, form);
  }

  // The page's own cookie, as the browser would send it back.
  static std::string sessionCookie(const httplib::Result& res) {
    // Keeps the Set-Cookie value up to the first ';', dropping attributes: "vantu_quick_save=abc;
    // HttpOnly; Path=/x" becomes "vantu_quick_save=abc", the form a browser sends back.
    const auto header = res->get_header_value("Set-Cookie");
    return header.substr(0, header.find(';'));
  }

  std::vector<json> cards(const std::string& token) {
    // Reads only page 1 of the user's cards, which is enough for the one or two cards these tests
    // save.
    auto list = get("/v2/search_engine/my", {{"page", "1"}}, token);
    EXPECT_EQ(list.code(), 200) << list.body;
    return list.data().get<std::vector<json>>();
  }
};

TEST_F(QuickSavePageTest, SignsInOnceAndSavesThePageWithItsChoices) {
  const auto folder = post("/group/new", {{"groupName", "Clips"}}, token_).data()["groupId"].get<std::string>();
  // Opened by the bookmarklet: a form that posts the page on, and nothing saved yet.
  httplib::Client client("127.0.0.1", service_->port());
  auto opened = client.Get(std::string(kPath) + "?url=http%3A%2F%2F127.0.0.1%3A9%2Ftern&title=%3Cb%3ETerns%3C%2Fb%3E");
  ASSERT_EQ(opened->status, 200);
  EXPECT_NE(opened->body.find("value=\"http://127.0.0.1:9/tern\""), std::string::npos) << opened->body;
  EXPECT_EQ(opened->body.find("<b>Terns"), std::string::npos) << "the title is text";
  // Opening the page only renders the form; nothing is saved until it is posted.
  EXPECT_TRUE(cards(token_).empty());

  const httplib::Params page{{"url", "http://127.0.0.1:9/tern"},
                             {"title", "Terns"},
                             {"groupId", folder},
                             {"tags", "birds,travel/far"},
                             {"starTarget", "true"}};
  // Without this page's session it asks for the account; a wrong password is refused.
  auto asked = send(page);
  // With neither a cookie nor an account, the reply is 200 with the sign-in form rather than an
  // error status.
  EXPECT_EQ(asked->status, 200);
  EXPECT_NE(asked->body.find("name=\"password\""), std::string::npos);
  httplib::Params wrong = page;
  wrong.emplace("account", "owner@example.org");
  wrong.emplace("password", "not it");
  // A wrong password gets 401 and saves nothing.
  EXPECT_EQ(send(wrong)->status, 401);
  EXPECT_TRUE(cards(token_).empty());

  httplib::Params right = page;
  right.emplace("account", "owner@example.org");
  right.emplace("password", kPassword);
  auto saved = send(right);
  ASSERT_EQ(saved->status, 200) << saved->body;
  // The session cookie is HttpOnly, SameSite=Strict and scoped to the quick-save path alone.
  const auto cookie = saved->get_header_value("Set-Cookie");
  for (const char* part : {"HttpOnly", "SameSite=Strict", "Path=/my/tool/collection"}) {
    EXPECT_NE(cookie.find(part), std::string::npos) << part << " in " << cookie;
  }
  auto list = cards(token_);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["title"], "Terns");
  EXPECT_EQ(list[0]["groupId"], folder);
  EXPECT_EQ(list[0]["starTarget"], true);
  // The comma-separated tags field gives two tags; "travel/far" counts as one.
  EXPECT_EQ(list[0]["tags"].size(), 2u) << list[0];

  // Later saves ride on the cookie alone.
  auto again = send({{"url", "http://127.0.0.1:9/gull"}, {"title", "Gulls"}}, sessionCookie(saved));
  ASSERT_EQ(again->status, 200) << again->body;
  EXPECT_EQ(cards(token_).size(), 2u);
}

TEST_F(QuickSavePageTest, RefusesWhatItCannotSaveAndKeepsToTheSignedInUser) {
  httplib::Client client("127.0.0.1", service_->port());
  // A javascript: address is refused with 400 when the page is opened, before any form is shown.
  EXPECT_EQ(client.Get(std::string(kPath) + "?url=javascript%3Aalert(1)")->status, 400);

  // A forged cookie is no session.
  auto forged = send({{"url", "http://127.0.0.1:9/a"}}, "vantu_quick_save=vt_forged");
  // An unknown cookie value falls back to the sign-in form.
  EXPECT_NE(forged->body.find("name=\"password\""), std::string::npos);

  httplib::Params form{{"account", "owner@example.org"}, {"password", kPassword}, {"url", "file:///etc/passwd"}};
  // Correct credentials do not rescue a file: address; it gets 400 and nothing is saved.
  EXPECT_EQ(send(form)->status, 400);
  EXPECT_TRUE(cards(token_).empty());

  // Another user's folder is not this user's to fill: the page lands in the inbox.
  const auto other = signIn("other@example.org");
  const auto theirs = post("/group/new", {{"groupName", "Theirs"}}, other).data()["groupId"].get<std::string>();
  form.find("url")->second = "http://127.0.0.1:9/b";
  form.emplace("groupId", theirs);
  // The save still succeeds with 200, but the other user's folder id is not honoured.
  ASSERT_EQ(send(form)->status, 200);
  auto mine = cards(token_);
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_NE(mine[0]["groupId"], theirs);
  EXPECT_TRUE(cards(other).empty());
}

}  // namespace
}  // namespace vantu::testing
