// Notion and Readwise stand-ins: the authorisation page and its single-use state, the sync
// settings, the Readwise token's handling, and that every connection belongs to one user.
#include <fstream>

#include <httplib.h>

#include "http/url_text.h"
#include "tests/harness.h"

namespace vantu::testing {
namespace {

// A token the service accepts; the refused Readwise inputs are built from it by appending one
// character, by keeping 49 characters and replacing the last, or by adding a line break.
constexpr const char* kGoodToken = "Ab3dEf6hIj9lMn2pQr5tUv8xYz1bCd4fGh7jKl0nOp3rSt6vWx";

// The helpers drive the Notion authorisation flow over plain HTTP. authState asks for a fresh
// address, page fetches the form, and answer posts the choice the form would submit. connect
// chains authState with an allow answer, so a test can start from a connected user.
class NotionTest : public ServiceTest {
 protected:
  // The `state` of a fresh authorisation address.
  std::string authState(const std::string& token) {
    // The address in the reply points back at this service's own authorize page, with the state as
    // its final query parameter.
    auto reply = get("/notion/auth", {}, token);
    EXPECT_EQ(reply.code(), 200);
    const std::string url = reply.data().value("url", "");
    EXPECT_TRUE(url.starts_with("http://127.0.0.1:" + std::to_string(service_->port()) + "/c/api/notion/authorize?"))
        << url;
    // Everything after "state=" is taken, which works only while state is the last parameter; the
    // 6 skips the six characters of "state=" itself.
    return url.substr(url.find("state=") + 6);
  }

  // No session header is sent, so only the state says whose authorisation this is. The state is
  // URL-encoded so that an empty or arbitrary value reaches the server unchanged. The optional
  // Referer lets a test check which origin the form keeps.
  httplib::Result page(const std::string& state, const std::string& referer = "") {
    httplib::Client client("127.0.0.1", service_->port());
    httplib::Headers headers;
    if (!referer.empty()) headers.emplace("Referer", referer);
    return client.Get("/c/api/notion/authorize?state=" + vantu::http::encodeQueryParam(state), headers);
  }

  // This posts without a session, just as the browser form does. choice is "allow" or "cancel",
  // and opener is the origin that the redirect may pass on.
  httplib::Result answer(const std::string& state, const std::string& choice = "allow",
                         const std::string& opener = "") {
    httplib::Client client("127.0.0.1", service_->port());
    return client.Post("/c/api/notion/authorize",
                       httplib::Params{{"state", state}, {"answer", choice}, {"opener", opener}});
  }

  // An ASSERT inside a void helper returns only from the helper, not from the calling test. 303 is
  // the redirect that an allowed answer gives.
  void connect(const std::string& token) { ASSERT_EQ(answer(authState(token))->status, 303); }
};

TEST_F(NotionTest, AuthorisationPageConnectsTheUserItWasIssuedToAndHandsOver) {
  const std::string state = authState(token_);
  // The Referer is a full interface address, but the form keeps only its origin, as the hidden
  // input's value shows.
  auto form = page(state, "vantu-app://localhost/settings/integrations");
  ASSERT_EQ(form->status, 200);
  EXPECT_NE(form->get_header_value("Content-Security-Policy").find("default-src 'none'"), std::string::npos);
  EXPECT_NE(form->body.find("value=\"vantu-app://localhost\""), std::string::npos) << "opener kept";
  // Info answers with null data while no connection exists, so this shows that only viewing the
  // form connected nothing.
  EXPECT_TRUE(get("/notionSync/info", {}, token_).data().is_null()) << "showing the page connects nothing";

  auto allowed = answer(state, "allow", "vantu-app://localhost");
  ASSERT_EQ(allowed->status, 303);
  // The accepted opener is passed on to the settings page as a query parameter.
  EXPECT_EQ(allowed->get_header_value("Location"), "/my/settings/integrations?opener=vantu-app://localhost");
  auto info = get("/notionSync/info", {}, token_);
  ASSERT_EQ(info.code(), 200);
  // A new connection starts with both syncs off; binding a database is what turns one on.
  EXPECT_EQ(info.data()["collectionsEnable"], false);
  EXPECT_EQ(info.data()["annotationsEnable"], false);

  // An opener that is not the interface is dropped rather than posted to.
  EXPECT_EQ(answer(authState(token_), "allow", "https://elsewhere.example")->get_header_value("Location"),
            "/my/settings/integrations");
}

TEST_F(NotionTest, ForgedReusedAndCancelledStatesConnectNothing) {
  const std::string state = authState(token_);
  // The allow uses up this state and the cancel then drops the connection. Any reconnection caused
  // by the refused states below would therefore show up in the final info check.
  ASSERT_EQ(answer(state)->status, 303);
  ASSERT_EQ(post("/notionSync/cancel", {}, token_).code(), 200);

  struct Case {
    const char* what;
    std::string state;
  };
  // The cases are a state that was already used, a made-up one of 64 'a's, and an empty one. Each
  // must be refused by both the page and the answer.
  const std::vector<Case> cases = {
      {"reused", state},
      {"forged", std::string(64, 'a')},
      {"missing", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(page(c.state)->status, 400) << c.what;
    EXPECT_EQ(answer(c.state)->status, 400) << c.what;
  }
  const std::string cancelled = authState(token_);
  // Cancelling answers 200 rather than a redirect, but it still uses up the state and connects
  // nothing.
  EXPECT_EQ(answer(cancelled, "cancel")->status, 200);
  EXPECT_EQ(answer(cancelled)->status, 400) << "a cancelled state is used up";
  EXPECT_TRUE(get("/notionSync/info", {}, token_).data().is_null());
}

TEST_F(NotionTest, ConnectionIsInvisibleToOtherUsers) {
  connect(token_);
  const std::string other = signIn("other@example.org");
  EXPECT_TRUE(get("/notionSync/info", {}, other).data().is_null());
  // Every Notion route the second user calls gets -3061, the same code the owner gets before
  // connecting and after cancelling. The connection is therefore found by the caller alone.
  EXPECT_EQ(get("/notionSync/database", {}, other).code(), -3061);
  EXPECT_EQ(post("/notionSync/annotation/database/bindAndSync", {{"databaseId", "standin-annotations"}}, other).code(),
            -3061);
  EXPECT_EQ(post("/notionSync/cancel", {}, other).code(), -3061);
  EXPECT_FALSE(get("/notionSync/info", {}, token_).data().is_null()) << "the owner's connection is untouched";
}

TEST_F(NotionTest, BindingChecksTheDatabaseAndTheFolders) {
  // Before any connection exists, binding is refused with the same no-connection code.
  EXPECT_EQ(post("/notionSync/collection/database/bindAndSync",
                 {{"databaseId", "standin-collections"}, {"syncAll", "true"}}, token_)
                .code(),
            -3061);
  connect(token_);
  auto databases = get("/notionSync/database", {}, token_);
  ASSERT_EQ(databases.code(), 200);
  ASSERT_FALSE(databases.data().empty());
  // The database id comes from the workspace listing, so the successful bind below names a
  // database the workspace reports.
  const std::string databaseId = databases.data()[0]["id"];

  // mine and theirs are folders of two different users, used to check that groupIds must belong to
  // the caller.
  const std::string mine = post("/group/new", {{"groupName", "Mine"}}, token_).data().value("groupId", "");
  const std::string other = signIn("other@example.org");
  const std::string theirs = post("/group/new", {{"groupName", "Theirs"}}, other).data().value("groupId", "");

  struct Case {
    const char* what;
    Fields form;
    int code;
  };
  // Each case breaks one rule. An unknown database gives -3060. A folder of another user, or no
  // folder at all while syncAll is false, gives 400. A missing databaseId gives 400.
  const std::vector<Case> cases = {
      {"database not in the workspace", {{"databaseId", "elsewhere"}, {"syncAll", "true"}}, -3060},
      {"another user's folder", {{"databaseId", databaseId}, {"groupIds", theirs}, {"syncAll", "false"}}, 400},
      {"nothing chosen", {{"databaseId", databaseId}, {"groupIds", ""}, {"syncAll", "false"}}, 400},
      {"no database", {{"syncAll", "true"}}, 400},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(post("/notionSync/collection/database/bindAndSync", c.form, token_).code(), c.code) << c.what;
  }
  // Settings only change an existing binding; before one exists the service answers -3065.
  EXPECT_EQ(post("/notionSync/collection/settings", {{"syncAll", "true"}}, token_).code(), -3065)
      << "settings need a bound database";
  EXPECT_EQ(get("/notionSync/info", {}, token_).data()["collectionsEnable"], false) << "refusals change nothing";

  // With syncAll the folder choice is ignored, even one that would be refused.
  ASSERT_EQ(post("/notionSync/collection/database/bindAndSync",
                 {{"databaseId", databaseId},
                  {"databaseName", "x"},
                  {"syncAll", "true"},
                  {"starTarget", "true"},
                  {"groupIds", theirs},
                  {"reset", "false"}},
                 token_)
                .code(),
            200);
  auto info = get("/notionSync/info", {}, token_).data();
  EXPECT_EQ(info["collectionsEnable"], true);
  EXPECT_EQ(info["collectionsDatabaseId"], databaseId);
  EXPECT_EQ(info["syncAll"], true);
  // starTarget was sent as true yet reads back false, and groupIds comes back empty. With syncAll
  // both are stored as not set.
  EXPECT_EQ(info["starTarget"], false);
  EXPECT_EQ(info["groupIds"], "");

  // With syncAll off, the settings route accepts starTarget and a folder, provided the folder is
  // the caller's.
  ASSERT_EQ(post("/notionSync/collection/settings", {{"syncAll", "false"}, {"starTarget", "true"}, {"groupIds", mine}},
                 token_)
                .code(),
            200);
  info = get("/notionSync/info", {}, token_).data();
  EXPECT_EQ(info["syncAll"], false);
  EXPECT_EQ(info["starTarget"], true);
  EXPECT_EQ(info["groupIds"], mine);
}

TEST_F(NotionTest, ResetIsAllowedOnceInThirtyDaysAndCancelForgetsTheConnection) {
  connect(token_);
  const Fields marks{{"databaseId", "standin-annotations"}, {"databaseName", "A"}, {"reset", "true"}};
  // Binding with reset true stamps annotationsResetTime. collectionsResetTime stays absent, so
  // resets are tracked per kind.
  ASSERT_EQ(post("/notionSync/annotation/database/bindAndSync", marks, token_).code(), 200);
  auto info = get("/notionSync/info", {}, token_).data();
  EXPECT_EQ(info["annotationsEnable"], true);
  EXPECT_TRUE(info["annotationsResetTime"].is_number());
  EXPECT_FALSE(info.contains("collectionsResetTime"));
  // The same reset right away is refused with 400 because it falls inside the thirty-day window.
  EXPECT_EQ(post("/notionSync/annotation/database/bindAndSync", marks, token_).code(), 400);

  ASSERT_EQ(post("/notionSync/cancel", {}, token_).code(), 200);
  EXPECT_TRUE(get("/notionSync/info", {}, token_).data().is_null());
  // A second cancel finds no connection and gets the no-connection code.
  EXPECT_EQ(post("/notionSync/cancel", {}, token_).code(), -3061);
}

// There are no helpers here; each call goes through the base harness with the signed-in user's
// token.
class ReadwiseTest : public ServiceTest {};

TEST_F(ReadwiseTest, OnlyTokensOfTheDocumentedShapeAreAccepted) {
  // The refused inputs are: empty, too short, 51 characters, a hyphen in last place, a non-ASCII
  // byte in last place, and 300 characters. Each must get -3071 and the same message.
  const std::vector<std::string> refused = {"",
                                            "short",
                                            std::string(kGoodToken) + "x",
                                            std::string(kGoodToken).substr(0, 49) + "-",
                                            std::string(kGoodToken).substr(0, 49) + "\xc3",
                                            std::string(300, 'a')};
  for (const auto& token : refused) {
    auto reply = post("/readwiseSync/bindAndSync", {{"token", token}}, token_);
    EXPECT_EQ(reply.code(), -3071) << token;
    EXPECT_EQ(reply.body["message"], "Invalid token, please try again");
  }
  // None of the refused attempts left a binding behind.
  EXPECT_TRUE(get("/readwiseSync/info", {}, token_).data().is_null());
  // A trailing newline is trimmed before the shape check, so the good token followed by a line
  // break is accepted.
  EXPECT_EQ(post("/readwiseSync/bindAndSync", {{"token", std::string(kGoodToken) + "\n"}}, token_).code(), 200)
      << "a pasted line break is not part of the token";
}

TEST_F(ReadwiseTest, TokenIsSealedAndNeverShown) {
  // Every reply body that could echo the token is gathered, across bind, info, reset and a second
  // info.
  std::string replies = post("/readwiseSync/bindAndSync", {{"token", kGoodToken}}, token_).body.dump();
  auto info = get("/readwiseSync/info", {}, token_);
  replies += info.body.dump();
  EXPECT_EQ(info.data()["tokenSet"], true);
  replies += post("/readwiseSync/reset", {}, token_).body.dump();
  replies += get("/readwiseSync/info", {}, token_).body.dump();
  EXPECT_EQ(replies.find(kGoodToken), std::string::npos);

  service_.reset();  // flush the database to its file
  std::string stored;
  // Every regular file in the data directory is concatenated, so the token is looked for wherever
  // the service wrote it, not in one named file.
  for (const auto& entry : std::filesystem::directory_iterator(dataDir_)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    stored.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Finding this address in the raw bytes shows that the scan reaches stored rows in readable
  // form, so the token's absence below means something.
  ASSERT_NE(stored.find("owner@example.org"), std::string::npos) << "the scan reads the stored rows";
  EXPECT_EQ(stored.find(kGoodToken), std::string::npos) << "the token is stored in the clear";
}

TEST_F(ReadwiseTest, ResetUnbindAndOtherUsers) {
  // Before any binding, reset and unbind both answer -3070, the same code another user gets for
  // unbind.
  EXPECT_EQ(post("/readwiseSync/reset", {}, token_).code(), -3070);
  EXPECT_EQ(post("/readwiseSync/token/unbind", {}, token_).code(), -3070);
  ASSERT_EQ(post("/readwiseSync/bindAndSync", {{"token", kGoodToken}}, token_).code(), 200);

  const std::string other = signIn("other@example.org");
  EXPECT_TRUE(get("/readwiseSync/info", {}, other).data().is_null());
  EXPECT_EQ(post("/readwiseSync/token/unbind", {}, other).code(), -3070);

  ASSERT_EQ(post("/readwiseSync/reset", {}, token_).code(), 200);
  // A successful reset records resetTime, and the immediate second reset then meets the
  // once-in-thirty-days rule.
  EXPECT_TRUE(get("/readwiseSync/info", {}, token_).data()["resetTime"].is_number());
  EXPECT_EQ(post("/readwiseSync/reset", {}, token_).code(), 400) << "once in 30 days";

  ASSERT_EQ(post("/readwiseSync/token/unbind", {}, token_).code(), 200);
  // Unbinding removes the whole record, so info is null again.
  EXPECT_TRUE(get("/readwiseSync/info", {}, token_).data().is_null());
}

}  // namespace
}  // namespace vantu::testing
