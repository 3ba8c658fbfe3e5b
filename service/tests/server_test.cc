// The HTTP frame every endpoint shares: envelope, CORS, limits, session checks.
#include <SQLiteCpp/Database.h>
#include <httplib.h>

#include "tests/harness.h"

namespace vantu::testing {
namespace {

using ServerTest = ServiceTest;

TEST_F(ServerTest, HealthAnswersWithoutSession) {
  auto reply = get("/health");
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.code(), 200);
  EXPECT_EQ(reply.data()["status"], "ok");
}

// A client that knows only the address learns where the event socket listens.
TEST_F(ServerTest, ServiceInfoNamesTheSocketPort) {
  auto reply = get("/service/info");
  EXPECT_EQ(reply.code(), 200);
  EXPECT_EQ(reply.data()["socketPort"], service_->socketPort());
}

// The second service gets its own data directory, so only the port collides with the fixture's
// running service; start must then fail with BindFailed instead of returning a service.
TEST_F(ServerTest, ABusyPortIsReported) {
  ServiceOptions options;
  options.dataDir = dataDir_ / "second";
  options.port = service_->port();
  auto second = Service::start(options);
  ASSERT_FALSE(second.has_value());
  EXPECT_EQ(second.error(), ServiceError::BindFailed);
}

// Even a path no route matches is answered with an envelope, and its code agrees with the HTTP
// status.
TEST_F(ServerTest, UnknownRouteIsAnEnvelope) {
  auto reply = get("/no/such/endpoint");
  EXPECT_EQ(reply.status, 404);
  EXPECT_EQ(reply.code(), 404);
}

// Session failures arrive as negative envelope codes rather than HTTP errors: no token gives
// -1006, and a token that is well formed but unknown, or not a token at all, gives -1004.
TEST_F(ServerTest, SessionCodes) {
  struct Case {
    const char* name;
    std::string token;
    int code;
  };
  const Case cases[] = {
      {"missing", "", -1006},
      {"unknown", std::string(64, 'a'), -1004},
      {"garbage", "not a token at all", -1004},
      // A control character makes the header malformed: refused before any route.
      {"control character", "not a token at all \x01", 400},
      {"valid", token_, 200},
  };
  // Each case is labelled with its name, so a failure shows which kind of token went wrong.
  for (const auto& c : cases) {
    EXPECT_EQ(get("/userInfo", {}, c.token).code(), c.code) << c.name;
  }
}

TEST_F(ServerTest, ExpiredTokenIsMinus1005) {
  {
    // Age every session past its end, as time would.
    SQLite::Database db((dataDir_ / "library.sqlite3").string(), SQLite::OPEN_READWRITE);
    // The busy timeout lets this direct write wait out a lock held by the service's own connection
    // instead of failing at once.
    db.setBusyTimeout(5000);
    // An expire_time of 1 lies far in the past, so every stored session now counts as expired, and
    // the fixture's still-known token must give -1005 rather than -1004.
    db.exec("UPDATE sessions SET expire_time = 1");
  }
  EXPECT_EQ(get("/userInfo", {}, token_).code(), -1005);
}

// Each case breaks exactly one parameter: a non-numeric or zero page, a non-boolean asc, a bad
// entry in a number list, an out-of-range orderType, a groupId with trailing letters, or a
// required parameter left out of the last two routes.
TEST_F(ServerTest, MalformedParametersAre400) {
  struct Case {
    const char* path;
    Fields fields;
  };
  const Case cases[] = {
      {"/v2/search_engine/my", {{"page", "abc"}}},
      {"/v2/search_engine/my", {{"page", "0"}}},
      {"/v2/search_engine/my", {{"asc", "maybe"}}},
      {"/v2/search_engine/my", {{"filters", "1,x"}}},
      {"/v2/search_engine/query", {{"orderType", "9"}}},
      {"/v2/search_engine/my", {{"groupId", "12abc"}}},
      {"/v4/bookmark/detail", {}},
      {"/v2/search_engine/duplicate", {}},
  };
  for (const auto& c : cases) {
    auto reply = get(c.path, c.fields, token_);
    EXPECT_EQ(reply.code(), 400) << c.path << " " << reply.body;
    // value() falls back to "" when the envelope has no message, so a 400 with no explanation
    // fails here too.
    EXPECT_FALSE(reply.body.value("message", "").empty());
  }
  // Form bodies are checked as well: JSON that does not parse, JSON of the wrong shape, and a
  // non-numeric id in the path each give 400.
  EXPECT_EQ(post("/search_engines/delete", {{"searchEngines", "[{"}}, token_).code(), 400);
  EXPECT_EQ(post("/search_engines/delete", {{"searchEngines", "{\"a\":1}"}}, token_).code(), 400);
  EXPECT_EQ(post("/search_engine/delete/abc", {}, token_).code(), 400);
}

TEST_F(ServerTest, CorsAllowsTheInterfaceOrigins) {
  // A raw client is used so the test can send Origin and preflight headers itself and address the
  // full /c/api path.
  httplib::Client client("127.0.0.1", service_->port());
  for (const std::string origin : {"vantu-app://localhost", "http://127.0.0.1:3000", "http://localhost:5173"}) {
    auto preflight = client.Options("/c/api/userInfo", {{"Origin", origin},
                                                        {"Access-Control-Request-Method", "POST"},
                                                        {"Access-Control-Request-Headers", "authorization,cancelkey"}});
    ASSERT_TRUE(preflight) << origin;
    EXPECT_EQ(preflight->status, 204) << origin;
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), origin);
    // The preflight asks for the headers in lower case, but the allowed list must name
    // Authorization. A plain request from the same origin must echo the origin too.
    EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Headers").find("Authorization"), std::string::npos);
    auto actual = client.Get("/c/api/health", {{"Origin", origin}});
    EXPECT_EQ(actual->get_header_value("Access-Control-Allow-Origin"), origin);
  }
  for (const std::string origin : {"https://evil.example", "http://127.0.0.1.evil.example", "http://localhost:80x"}) {
    auto preflight = client.Options("/c/api/userInfo", {{"Origin", origin}, {"Access-Control-Request-Method", "POST"}});
    EXPECT_EQ(preflight->status, 403) << origin;
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), "") << origin;
  }
}

TEST_F(ServerTest, OversizedBodyIsRefused) {
  httplib::Client client("127.0.0.1", service_->port());
  // 9 << 20 is 9437184 bytes of payload, which the service must refuse with 413 without taking
  // itself down.
  const std::string body = "content=" + std::string(9 << 20, 'x');
  auto reply = client.Post("/c/api/v2/search_engine/new", {{"Authorization", token_}}, body,
                           "application/x-www-form-urlencoded");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 413);
  // The service is still there.
  EXPECT_EQ(get("/health").code(), 200);
}

TEST_F(ServerTest, DeeplyNestedJsonIsHarmless) {
  // The value is 100000 opening brackets followed by 100000 closing ones. It is valid JSON, but
  // far deeper than the limit.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // Refused before parsing (every JSON parameter is held to 64 levels), so nothing deep is stored either.
  EXPECT_EQ(post("/v2/search_engine/new", {{"type", "2"}, {"content", "m"}, {"archiveImgs", deep}}, token_).code(),
            400);
  EXPECT_EQ(post("/search_engines/delete", {{"searchEngines", deep}}, token_).code(), 400);
  EXPECT_EQ(post("/v3/search_engine/update", {{"userSearchEngineID", "1"}, {"linkedTagNames", deep}}, token_).code(),
            400);
  EXPECT_EQ(get("/health").code(), 200);
}

TEST_F(ServerTest, InvalidUtf8IsStoredAndRepliedSafely) {
  // 0xFF and 0xFE can never occur in UTF-8. The card must still be stored, and its detail served
  // with 200.
  auto id = addCard(token_, {{"type", "2"}, {"content", "memo \xff\xfe broken"}});
  auto reply = get("/v4/bookmark/detail", {{"bookmarkId", id}}, token_);
  EXPECT_EQ(reply.code(), 200);
}

}  // namespace
}  // namespace vantu::testing
