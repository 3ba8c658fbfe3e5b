// The personal API link saves pages and memos for the key's owner, and nothing without a live key.
#include <httplib.h>

#include "tests/harness.h"

namespace vantu::testing {
namespace {

class ApiLinkTest : public ServiceTest {
 protected:
  json save(const std::string& key, const httplib::Params& form) {
    httplib::Client client("127.0.0.1", service_->port());
    auto res = client.Post("/c/api/save/" + key, form);
    EXPECT_TRUE(res);
    return json::parse(res->body);
  }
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

  auto detail =
      get("/v4/bookmark/detail", {{"bookmarkId", page["data"]["userSearchEngineID"].get<std::string>()}}, token_);
  EXPECT_EQ(detail.data()["title"], "A page");
  EXPECT_EQ(detail.data()["targetURL"], "http://127.0.0.1:9/a");
  detail = get("/v4/bookmark/detail", {{"bookmarkId", memo["data"]["userSearchEngineID"].get<std::string>()}}, token_);
  EXPECT_EQ(detail.data()["content"], "remember the milk");
  // Another user never sees them.
  const auto other = signIn("other@example.org");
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
  const std::vector<Case> cases = {
      {"a replaced key", old, {{"content", "x"}}, -1004},
      {"an unknown key", "vk_0000", {{"content", "x"}}, -1004},
      {"neither page nor memo", key, {{"title", "x"}}, 400},
      {"a page that is not on the web", key, {{"url", "file:///etc/passwd"}}, 400},
  };
  for (const auto& c : cases) EXPECT_EQ(save(c.key, c.form)["code"], c.code) << c.name;
  ASSERT_EQ(post("/user/closeApiKey", {}, token_).code(), 200);
  EXPECT_EQ(save(key, {{"content", "x"}})["code"], -1004) << "a closed key";
}

}  // namespace
}  // namespace vantu::testing
