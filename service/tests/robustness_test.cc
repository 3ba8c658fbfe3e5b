// Whatever a client sends, every endpoint answers with an envelope and never
// fails internally. Parameters get random bytes, numbers, JSON and long text.
#include <random>

#include <SQLiteCpp/Database.h>

#include "store/database.h"
#include "tests/harness.h"

namespace vantu::testing {
namespace {

struct Route {
  bool post;
  std::string path;
  std::vector<std::string> params;
};

// Parameters shared by every listing endpoint below.
const std::vector<std::string> kListParams = {"asc",        "page",       "lastBookmarkId", "orderType", "filters",
                                              "isArticle",  "fieldType",  "archiving",      "tagId",     "groupId",
                                              "starTarget", "aisearchId", "keyword",        "size",      "pageSize"};

// post selects POST over GET. The params are the only names the fuzzer fills, each chosen
// independently per request.
const std::vector<Route> kRoutes = {
    {true, "/v2/register/code", {"email", "mobile"}},
    {false, "/code/valid", {"type", "code", "email", "mobile"}},
    {true, "/v2/register", {"email", "mobile", "nickName", "password", "code"}},
    {true, "/quickLogin", {"email", "mobile", "code"}},
    {true, "/login", {"userName", "password", "autoLogin"}},
    {true, "/v2/password/reset", {"userName", "newPassword", "code"}},
    {true, "/user/update", {"nickName"}},
    {true, "/user/password", {"oldPassword", "password"}},
    {false, "/email/update/code", {"email", "firstStep"}},
    {true, "/v2/user/email/update", {"oldEmail", "oldCode", "newEmail", "newCode"}},
    {true, "/v2/user/delete", {"userName"}},
    {false, "/v2/search_engine/inbox", kListParams},
    {false, "/v2/search_engine/query", kListParams},
    {false, "/search_engine/today/query", kListParams},
    {false, "/search_engine/my/archiving/count", kListParams},
    {false, "/search", kListParams},
    {false, "/card/search", kListParams},
    {false, "/bookmark/search", kListParams},
    {true,
     "/v2/search_engine/new",
     {"type", "targetURL", "title", "description", "content", "groupId", "starTarget", "cover", "resourceUrl",
      "needRefreshTitle", "isTagNames", "tagsStr", "archiveImgs"}},
    {true,
     "/v3/search_engine/update",
     {"userSearchEngineID", "title", "groupId", "starTarget", "archiving", "linkedTagNames", "content"}},
    {false, "/v4/bookmark/detail", {"bookmarkId"}},
    {true, "/search_engines/updateToStarTarget", {"starTarget", "searchEngines"}},
    {true, "/search_engines/moveToGroup/1", {"searchEngines"}},
    {true, "/v2/search_engines/updateTagsForName", {"searchEngineIds", "deleteTagIds", "addLinkedTagNames"}},
    {true, "/search_engines/recycle/recover", {"searchEngines"}},
    {false, "/search_engine/recycle/list", {"page"}},
    {false, "/v2/search_engine/duplicate", {"type", "detail"}},
    {false, "/idMap/newId", {"oldId", "type"}},
    {false, "/v2/group/my", {"archiving"}},
    {true, "/group/new", {"groupName", "parentGroupId"}},
    {true, "/group/update", {"groupId", "groupName", "archiving", "coverType", "coverContent", "coverAdaptive"}},
    {true, "/group/move/another", {"toGroups", "fromGroups"}},
    {true, "/v2/tag/new", {"linkedName", "parentId"}},
    {true, "/tag/update", {"id", "name"}},
    {true, "/tags/delete", {"ids"}},
    {true, "/tag/merge", {"mergedTagId", "mergeTagIds"}},
    {true, "/tag/move", {"moveTagIds", "movedTagId"}},
    {true, "/tag/sort", {"sourceTagId", "targetParentId", "targetPriorBrotherId"}},
    {false,
     "/norm/mark/list",
     {"asc", "lastMarkId", "filters", "isArticle", "colorTypes", "fieldType", "engineID", "keyword"}},
    {false, "/norm/mark/list/query", {"asc", "orderType", "page", "filters", "colorTypes", "keyword"}},
    {true,
     "/articleMark/new",
     {"cardId", "startParentIndex", "startParentTagName", "startTextOffset", "endParentIndex", "endParentTagName",
      "endTextOffset", "text", "seq", "links", "colorType", "type", "url", "ratio", "cover", "isPrivate", "noteText"}},
    {true, "/mark/update", {"markID", "colorType", "sourceType", "noteText"}},
    {true, "/marks/color/update", {"ids", "colorType"}},
    {true, "/marks/delete", {"ids"}},
    {true, "/marks/export/text", {"markIds", "type"}},
    {true,
     "/v2/aisearch/new",
     {"name", "keywords", "filters", "articleState", "filterCondition", "showMark", "showStarTarget", "showUnread",
      "createTimeIntervalType", "coverType", "coverContent"}},
    {true, "/v2/aisearch/update", {"idStr", "name", "keywords", "filters", "articleState", "coverType"}},
    {true, "/aisearch/sort", {"aisearchStr"}},
    {false,
     "/search_engine/my/aisearch/preview",
     {"keywords", "filters", "articleState", "filterCondition", "showMark", "showUnread", "page", "orderType"}},
    {false, "/v2/search_engine/my/aisearch", kListParams},
};

// Two calls in three (any nonzero remainder) pick a fixed shape. The rest give 0 to 63 random
// bytes, which may include NUL and invalid UTF-8.
std::string randomValue(std::mt19937& random) {
  // Covers empty text, edge and overflowing numbers, booleans, comma lists, JSON fragments in the
  // shapes of several list parameters, SQL and full-text syntax, a percent-escape, 3000-character
  // text and an unbalanced run of 60 brackets.
  static const std::vector<std::string> shapes = {"",
                                                  "0",
                                                  "-1",
                                                  "1",
                                                  "2",
                                                  "99999999999999999999",
                                                  "true",
                                                  "false",
                                                  "null",
                                                  "1,2,0",
                                                  ",,,",
                                                  "[]",
                                                  "{}",
                                                  R"([{"userSearchEngineID":"1"}])",
                                                  R"([{"userSearchEngineID":-5}])",
                                                  R"([{"name":"a","link":{"name":""}}])",
                                                  R"([{"groupId":"2","parentGroupId":"2"}])",
                                                  "a@b.c",
                                                  "13800000000",
                                                  "' OR 1=1 --",
                                                  "\"*",
                                                  "NEAR(",
                                                  "%00",
                                                  std::string(3000, 'x'),
                                                  std::string(60, '['),
                                                  R"([{"keyword":"a\"*","filterType":6}])",
                                                  R"([{"keyword":1,"filterType":"0"}])",
                                                  R"(["https://a.org", 5])",
                                                  R"([{"idStr":"1"},{"idStr":"1"}])"};
  if (random() % 3) return shapes[random() % shapes.size()];
  std::string bytes(random() % 64, '\0');
  for (auto& b : bytes) b = static_cast<char>(random() % 256);
  return bytes;
}

TEST_F(ServiceTest, RandomInputNeverFailsInternally) {
  // A fixed seed gives the same sequence each run, so a failing route reproduces.
  std::mt19937 random(20261215);
  (void)addCard(token_, {{"targetURL", "https://seed.org"}, {"isTagNames", "true"}, {"tagsStr", "t"}});
  (void)post("/group/new", {{"groupName", "G"}}, token_);
  for (int round = 0; round < 25; ++round) {
    for (const auto& route : kRoutes) {
      Fields fields;
      for (const auto& name : route.params) {
        // Each parameter is sent or left out with equal chance, so missing parameters are
        // exercised as well.
        if (random() % 2) fields.emplace(name, randomValue(random));
      }
      auto reply = route.post ? post(route.path, fields, token_) : get(route.path, fields, token_);
      // ASSERT stops at the first route that breaks the envelope, naming its path.
      ASSERT_EQ(reply.status, 200) << route.path;
      ASSERT_TRUE(reply.body.is_object()) << route.path;
      // A code of -1 is the internal-failure answer this test rules out.
      EXPECT_NE(reply.code(), -1) << route.path << " " << reply.body;
    }
  }
  // The service still answers after all the rounds.
  EXPECT_EQ(get("/health").code(), 200);
}

// Nested JSON costs a container per level: deep texts are refused before parsing,
// and brackets inside strings do not count.
TEST_F(ServiceTest, DeeplyNestedJsonIsRefusedBeforeParsing) {
  // nested(d) is d opening brackets then d closing ones, so nested(64) is exactly 64 levels deep.
  const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  const std::string brackets(100, '[');
  struct Case {
    std::string refs;
    bool tooDeep;
  };
  // Every case is a bad searchEngines value and gets 400; only the message differs. 65 levels and
  // 524288 levels are refused as too deep, while 64 passes the depth check and fails later. The
  // last two hide 100 brackets inside a string, the second after an escaped quote, and neither
  // counts toward depth.
  const Case cases[] = {
      {nested(65), true},
      {nested(1 << 19), true},
      {nested(64), false},
      {R"([{"userSearchEngineID":")" + brackets + R"("}])", false},
      {R"([{"userSearchEngineID":"\")" + brackets + R"("}])", false},
  };
  for (const auto& c : cases) {
    auto reply =
        post("/search_engines/updateToStarTarget", {{"searchEngines", c.refs}, {"starTarget", "true"}}, token_);
    EXPECT_EQ(reply.code(), 400) << c.refs.substr(0, 40);
    const bool saysTooDeep = reply.body.value("message", "").find("nested too deeply") != std::string::npos;
    EXPECT_EQ(saysTooDeep, c.tooDeep) << c.refs.substr(0, 40) << " " << reply.body;
  }
}

// An acknowledged write must survive power loss: WAL with synchronous FULL
// syncs the log at every commit (NORMAL would leave the last commits to chance).
TEST_F(ServiceTest, TheDatabaseSyncsEveryCommit) {
  auto db = store::Database::create(dataDir_ / "library.sqlite3");
  ASSERT_TRUE(db.has_value());
  struct Case {
    const char* pragma;
    std::string expected;
  };
  // SQLite reports synchronous as a number, and 2 is FULL.
  const Case cases[] = {{"journal_mode", "wal"}, {"synchronous", "2"}, {"foreign_keys", "1"}};
  for (const auto& c : cases) {
    // locked hands the raw connection to the lambda while holding the wrapper's lock.
    const auto value = (*db)->locked(
        [&](SQLite::Database& raw) { return raw.execAndGet(std::string("PRAGMA ") + c.pragma).getString(); });
    EXPECT_EQ(value, c.expected) << c.pragma;
  }
}

}  // namespace
}  // namespace vantu::testing
