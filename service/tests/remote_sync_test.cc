// Notion and Readwise themselves, played by a small server on loopback that speaks their wire
// formats: the authorisation code exchanged for a token, databases listed and checked, pages
// written, replaced and archived, highlights sent and taken back, rate limits waited out, and
// refusals recorded as the sync's error.
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <httplib.h>

#include "sync/notion_api.h"
#include "tests/harness.h"
#include "tests/loopback_server.h"

namespace vantu::testing {
namespace {

// Stands in for Notion and Readwise with an httplib server bound to a loopback port in the
// constructor and served on a background thread until destruction. Every handler first records its
// request into a mutex-guarded list, which tests drain with take by method and path prefix. The
// Notion routes check a bearer token, and three public atomic flags let a test revoke it, answer
// the next page write with 429, or refuse page writes. RemoteSyncTest points the service's Notion
// and Readwise settings at this server, drives the service over its HTTP API and compares what the
// fake received. Two plain tests check page building and id validation directly.
constexpr const char* kReadingList = "0f3c4a1e-9b2d-4c6e-8a7f-1d2e3f4a5b6c";
constexpr const char* kArchive = "1a2b3c4d5e6f47a8b9c0d1e2f3a4b5c6";
constexpr const char* kNotionToken = "secret_notion_token";
constexpr const char* kReadwiseToken = "Ab3dEf6hIj9lMn2pQr5tUv8xYz1bCd4fGh7jKl0nOp3rSt6vWx";
constexpr const char* kRedirect = "https://vantu.example/c/api/notion/callback";

// One recorded request. The body is parsed with exceptions off, so an empty or non-JSON body
// (every GET here) becomes a discarded value rather than throwing inside a handler.
struct Seen {
  std::string method;
  std::string path;
  std::string authorization;
  std::string version;
  json body;
};

class FakeServices {
 public:
  FakeServices() {
    // Handlers run on server threads while the test thread calls take, so every push into seen_
    // holds mutex_.
    const auto record = [this](const httplib::Request& req) {
      std::lock_guard lock(mutex_);
      seen_.push_back({req.method, req.path, req.get_header_value("Authorization"),
                       req.get_header_value("Notion-Version"), json::parse(req.body, nullptr, false)});
    };
    // Returns true only when revoked_ is clear and the header is exactly "Bearer " followed by
    // kNotionToken. Otherwise it writes a Notion-shaped 401 into the response and the caller must
    // return at once. Setting revoked_ therefore fails search, database lookup, page creation and
    // archiving alike, but not the token exchange.
    const auto bearer = [this](const httplib::Request& req, httplib::Response& res) {
      if (!revoked_ && req.get_header_value("Authorization") == std::string("Bearer ") + kNotionToken) return true;
      res.status = 401;
      res.set_content(R"({"object":"error","status":401,"code":"unauthorized","message":"API token is invalid."})",
                      "application/json");
      return false;
    };
    // Token exchange: client credentials, code and redirect must all match exactly, or the answer
    // is 400 invalid_grant. The first test expects the service to turn that refusal into a 502 on
    // its callback.
    server_.Post("/v1/oauth/token", [=, this](const httplib::Request& req, httplib::Response& res) {
      record(req);
      // base64("client-id:client-secret")
      const bool client = req.get_header_value("Authorization") == "Basic Y2xpZW50LWlkOmNsaWVudC1zZWNyZXQ=";
      const auto body = json::parse(req.body, nullptr, false);
      if (!client || body.value("code", "") != "granted-code" || body.value("redirect_uri", "") != kRedirect) {
        res.status = 400;
        res.set_content(R"({"error":"invalid_grant"})", "application/json");
        return;
      }
      res.set_content(json{{"access_token", kNotionToken}, {"workspace_name", "Team Wiki"}, {"bot_id", "b"}}.dump(),
                      "application/json");
    });
    // Search answers in two pages. The first request gets the reading list with has_more true and
    // cursor "next-page". The follow-up with that cursor gets the archive with has_more false.
    // Each title is split into two plain_text pieces, so the service must join them: "Reading" + "
    // list" gives "Reading list".
    server_.Post("/v1/search", [=, this](const httplib::Request& req, httplib::Response& res) {
      record(req);
      if (!bearer(req, res)) return;
      // Two pages of results, the second asked for by its cursor.
      const bool second = json::parse(req.body).value("start_cursor", "") == "next-page";
      const json database{{"object", "database"},
                          {"id", second ? kArchive : kReadingList},
                          {"title", {{{"plain_text", second ? "Archive" : "Reading"}}, {{"plain_text", " list"}}}}};
      res.set_content(
          json{{"results", {database}}, {"has_more", !second}, {"next_cursor", second ? "" : "next-page"}}.dump(),
          "application/json");
    });
    // Database lookup by captured id: only kReadingList exists, and any other id gets 404. Its
    // schema names Headline as the title property, which is why written pages carry their title
    // under Headline.
    server_.Get(R"(/v1/databases/([^/]+))", [=, this](const httplib::Request& req, httplib::Response& res) {
      record(req);
      if (!bearer(req, res)) return;
      if (req.matches[1] != kReadingList) {
        res.status = 404;
        res.set_content(R"({"object":"error","status":404,"code":"object_not_found","message":"Not found."})",
                        "application/json");
        return;
      }
      res.set_content(
          R"({"object":"database","properties":{"Tags":{"type":"multi_select"},"Headline":{"type":"title"},"Source":{"type":"url"}}})",
          "application/json");
    });
    // Page creation is gated in order: bearer check, then the one-shot rate limit, then the
    // refusal flag. Every attempt is recorded before any gate, so a limited request still shows up
    // in take.
    server_.Post("/v1/pages", [=, this](const httplib::Request& req, httplib::Response& res) {
      record(req);
      if (!bearer(req, res)) return;
      // exchange(false) reads and clears the flag in one step, so exactly one request gets the 429
      // even if writes overlap.
      if (limitNext_.exchange(false)) {
        res.status = 429;
        res.set_header("Retry-After", "1");
        return;
      }
      if (refusePages_) {
        res.status = 400;
        res.set_content(
            R"({"object":"error","status":400,"code":"validation_error","message":"body failed validation."})",
            "application/json");
        return;
      }
      // Ids only advance on success: after one limited attempt the next three pages get numbers 1,
      // 2 and 3.
      res.set_content(json{{"object", "page"}, {"id", "00000000-0000-4000-8000-" + pageNumber()}}.dump(),
                      "application/json");
    });
    // Archiving echoes the captured id with archived true. The body is not checked here; the test
    // checks it from the recording.
    server_.Patch(R"(/v1/pages/([^/]+))", [=, this](const httplib::Request& req, httplib::Response& res) {
      record(req);
      if (!bearer(req, res)) return;
      res.set_content(json{{"object", "page"}, {"id", req.matches[1]}, {"archived", true}}.dump(), "application/json");
    });
    // Readwise token check: 204 for the exact "Token " header, 401 for anything else, with nothing
    // else in the answer.
    server_.Get("/api/v2/auth/", [=, this](const httplib::Request& req, httplib::Response& res) {
      record(req);
      res.status = req.get_header_value("Authorization") == std::string("Token ") + kReadwiseToken ? 204 : 401;
    });
    // Gives each submitted highlight the next number from highlights_, so a first batch of two
    // gets ids 1 and 2. These are the ids the reset test later expects deleted. The answer is one
    // book holding the new ids.
    server_.Post("/api/v2/highlights/", [=, this](const httplib::Request& req, httplib::Response& res) {
      record(req);
      json ids = json::array();
      for (std::size_t i = 0; i < json::parse(req.body)["highlights"].size(); ++i) ids.push_back(++highlights_);
      res.set_content(json::array({{{"id", 7}, {"title", "book"}, {"modified_highlights", ids}}}).dump(),
                      "application/json");
    });
    // Any numeric id is deleted with 204 and no token check, so the test learns which ids were
    // deleted only from the recorded paths.
    server_.Delete(R"(/api/v2/highlights/(\d+)/)", [=, this](const httplib::Request& req, httplib::Response& res) {
      record(req);
      res.status = 204;
    });
    // The port is bound before the listening thread starts, so address() is valid as soon as the
    // constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = listenInBackground(server_);
  }

  // stop ends the listen loop so that join can return; joining first would wait forever.
  ~FakeServices() {
    server_.stop();
    thread_.join();
  }
  // Copying is deleted because every handler captures this.
  FakeServices(const FakeServices&) = delete;
  FakeServices& operator=(const FakeServices&) = delete;

  [[nodiscard]] std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // The requests seen since the last call, of one method and path prefix.
  std::vector<Seen> take(const std::string& method, const std::string& pathPrefix) {
    std::lock_guard lock(mutex_);
    // Splits seen_ into matching and rest, both keeping arrival order. Requests of another method
    // or path stay for later takes.
    std::vector<Seen> matching, rest;
    for (auto& seen : seen_) {
      (seen.method == method && seen.path.starts_with(pathPrefix) ? matching : rest).push_back(std::move(seen));
    }
    seen_ = std::move(rest);
    return matching;
  }

  // Public and atomic because tests set them while server threads read them.
  std::atomic<bool> revoked_ = false;
  std::atomic<bool> limitNext_ = false;
  std::atomic<bool> refusePages_ = false;

 private:
  // Pads the incremented counter to 12 digits, for example the second page gets "000000000002",
  // giving a complete UUID-shaped page id.
  std::string pageNumber() {
    const auto text = std::to_string(++pages_);
    return std::string(12 - text.size(), '0') + text;
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::vector<Seen> seen_;
  std::atomic<int> pages_ = 0;
  std::atomic<int> highlights_ = 0;
};

class RemoteSyncTest : public ServiceTest {
 protected:
  // Values the service uses to reach and authenticate with the fake. authorize expects the first
  // three in its address, and the token route expects the first two as Basic credentials.
  void configure(ServiceOptions& options) override {
    options.notion = {"client-id", "client-secret", kRedirect, fake_.address()};
    options.readwise.api = fake_.address();
  }

  // Through Notion's authorisation: the address the service sends the user to, then Notion's
  // return to the callback with the code.
  std::string authorize() {
    // Everything after "state=" is returned as the state, so the prefix check also pins the exact
    // parameter order and the percent-encoded redirect.
    const std::string url = get("/notion/auth", {}, token_).data().value("url", "");
    const std::string prefix = fake_.address() +
                               "/v1/oauth/authorize?client_id=client-id&response_type=code&owner=user&redirect_uri="
                               "https%3A%2F%2Fvantu.example%2Fc%2Fapi%2Fnotion%2Fcallback&state=";
    EXPECT_TRUE(url.starts_with(prefix)) << url;
    return url.substr(prefix.size());
  }

  // Uses a bare client rather than the harness helpers. httplib does not follow redirects by
  // default, so the service's 303 and Location header stay visible.
  httplib::Result callback(const std::string& query) {
    httplib::Client client("127.0.0.1", service_->port());
    return client.Get("/c/api/notion/callback?" + query);
  }

  // Completes a real authorisation, then drains the recorded token exchange so later takes see
  // only sync traffic.
  void connect() {
    const auto answer = callback("code=granted-code&state=" + authorize());
    ASSERT_EQ(answer->status, 303);
    (void)fake_.take("POST", "/v1/oauth/token");
  }

  // Polls up to 200 times, 25 ms apart (about five seconds), until the field stops reading
  // "pending". It returns the last answer even if it never settles.
  json settled(const std::string& path, const std::string& field) {
    json info;
    for (int i = 0; i < 200; ++i) {
      info = get(path, {}, token_).data();
      if (info.value(field, "") != "pending") break;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return info;
  }

  // Binds the reading list with syncAll and no reset, then waits for the collection sync result to
  // leave "pending".
  json syncCards() {
    EXPECT_EQ(post("/notionSync/collection/database/bindAndSync",
                   {{"databaseId", kReadingList}, {"syncAll", "true"}, {"reset", "false"}}, token_)
                  .code(),
              200);
    return settled("/notionSync/info", "collectionsLastSyncResult");
  }

  // Adds a type 2 card; its description is the text that becomes the page body.
  std::string memo(const std::string& title, const std::string& description) {
    return addCard(token_, {{"type", "2"}, {"title", title}, {"content", "memo"}, {"description", description}});
  }

  FakeServices fake_;
};

TEST_F(RemoteSyncTest, NotionIsConnectedByItsCodeAndListsTheSharedDatabases) {
  // One state is shared by the decline and the retry below, so the retry tests that a declined
  // state cannot be reused.
  const std::string state = authorize();
  // Declined at Notion: nothing connected, and the state is used up.
  EXPECT_EQ(callback("error=access_denied&state=" + state)->status, 200);
  EXPECT_EQ(get("/notionSync/info", {}, token_).data(), nullptr);
  EXPECT_EQ(callback("code=granted-code&state=" + state)->status, 400);
  // A code Notion does not grant connects nothing either.
  EXPECT_EQ(callback("code=forged&state=" + authorize())->status, 502);
  EXPECT_EQ(get("/notionSync/info", {}, token_).data(), nullptr);

  // Each authorize call issues a fresh state, since the previous one was spent.
  const auto answer = callback("code=granted-code&state=" + authorize());
  ASSERT_EQ(answer->status, 303);
  EXPECT_EQ(answer->get_header_value("Location"), "/my/settings/integrations");
  const auto exchange = fake_.take("POST", "/v1/oauth/token");
  ASSERT_EQ(exchange.size(), 2U);  // the forged code's and this one
  // The Notion-Version header is expected on the token exchange too, not only on API calls.
  EXPECT_EQ(exchange.back().version, "2022-06-28");
  EXPECT_EQ(exchange.back().body,
            (json{{"grant_type", "authorization_code"}, {"code", "granted-code"}, {"redirect_uri", kRedirect}}));
  EXPECT_EQ(get("/notionSync/info", {}, token_).data()["workspaceName"], "Team Wiki");

  // The list joins both search pages in the order fetched, which shows the service followed the
  // cursor.
  EXPECT_EQ(get("/notionSync/database", {}, token_).data(),
            (json{{{"id", kReadingList}, {"name", "Reading list"}}, {{"id", kArchive}, {"name", "Archive list"}}}));
  const auto searches = fake_.take("POST", "/v1/search");
  ASSERT_EQ(searches.size(), 2U);
  EXPECT_EQ(searches[0].authorization, std::string("Bearer ") + kNotionToken);
  EXPECT_EQ(searches[0].body["filter"], (json{{"property", "object"}, {"value", "database"}}));

  // A database Notion does not share, or an id that is not one, is refused before any sync; the
  // latter never reaches an address.
  struct Case {
    const char* databaseId;
    std::size_t lookups;
  };
  // The archive id is valid but unknown to the fake, so one lookup is made and answered 404. The
  // other two ids fail id validation and never reach the fake. All three answer -3060.
  for (const auto& c : {Case{kArchive, 1}, Case{"../../v1/users", 0}, Case{"0f3c4a1e?x=1", 0}}) {
    EXPECT_EQ(
        post("/notionSync/collection/database/bindAndSync", {{"databaseId", c.databaseId}, {"syncAll", "true"}}, token_)
            .code(),
        -3060)
        << c.databaseId;
    // take("GET", "/v1/") also clears these lookups before the next case counts.
    EXPECT_EQ(fake_.take("GET", "/v1/").size(), c.lookups) << c.databaseId;
  }
}

TEST_F(RemoteSyncTest, NotionGetsAPagePerCardAndLaterRunsSendOnlyWhatChanged) {
  connect();
  const auto kept = memo("Kept", "First paragraph.\n\nSecond paragraph.");
  const auto edited = memo("Before", "text");
  const auto binned = memo("Binned", "text");
  // A rate limit on the first page is waited out.
  fake_.limitNext_ = true;
  auto info = syncCards();
  EXPECT_EQ(info["collectionsLastSyncResult"], "success");
  EXPECT_EQ(info["collectionsLastSyncCount"], 3);
  auto pages = fake_.take("POST", "/v1/pages");
  ASSERT_EQ(pages.size(), 4U);  // the limited one, then three
  EXPECT_EQ(pages[1].authorization, std::string("Bearer ") + kNotionToken);
  EXPECT_EQ(pages[1].version, "2022-06-28");
  EXPECT_EQ(pages[1].body["parent"], (json{{"database_id", kReadingList}}));
  // Only the title property is written, under the Headline name from the database schema.
  EXPECT_EQ(pages[1].body["properties"],
            (json{{"Headline", {{"title", {{{"type", "text"}, {"text", {{"content", "Kept"}}}}}}}}}));
  // The description's blank line separates two paragraph blocks.
  const auto& blocks = pages[1].body["children"];
  ASSERT_EQ(blocks.size(), 2U);
  EXPECT_EQ(blocks[1]["type"], "paragraph");
  EXPECT_EQ(blocks[1]["paragraph"]["rich_text"][0]["text"]["content"], "Second paragraph.");

  // Unchanged: nothing is sent again.
  EXPECT_EQ(syncCards()["collectionsLastSyncResult"], "success");
  // A second run with nothing changed creates no page and archives none.
  EXPECT_TRUE(fake_.take("POST", "/v1/pages").empty());
  EXPECT_TRUE(fake_.take("PATCH", "/v1/pages/").empty());

  // An edited card gets a new page for its old one; a binned card's page is archived.
  ASSERT_EQ(post("/v3/search_engine/update", {{"userSearchEngineID", edited}, {"title", "After"}}, token_).code(), 200);
  ASSERT_EQ(post("/search_engine/delete/" + binned, {}, token_).code(), 200);
  info = syncCards();
  // The archived paths are pages 2 and 3: the limited write took no number, so the first three
  // pages got 1 to 3. The unchanged first card keeps page 1.
  EXPECT_EQ(info["collectionsLastSyncCount"], 2);
  pages = fake_.take("POST", "/v1/pages");
  ASSERT_EQ(pages.size(), 1U);
  EXPECT_EQ(pages[0].body["properties"]["Headline"]["title"][0]["text"]["content"], "After");
  const auto archived = fake_.take("PATCH", "/v1/pages/");
  ASSERT_EQ(archived.size(), 2U);
  std::set<std::string> archivedPages;
  for (const auto& page : archived) {
    EXPECT_EQ(page.body, (json{{"archived", true}}));
    archivedPages.insert(page.path);
  }
  EXPECT_EQ(archivedPages, (std::set<std::string>{"/v1/pages/00000000-0000-4000-8000-000000000002",
                                                  "/v1/pages/00000000-0000-4000-8000-000000000003"}));

  // Notion refusing the token is told at once; refusing a page fails the run with its reason.
  fake_.revoked_ = true;
  const auto refused =
      post("/notionSync/collection/database/bindAndSync", {{"databaseId", kReadingList}, {"syncAll", "true"}}, token_);
  EXPECT_EQ(refused.code(), -3060);
  EXPECT_EQ(refused.body["message"], "Notion no longer accepts this connection; please connect it again.");
  fake_.revoked_ = false;
  // An edit to the first card forces a page write, which the fake now refuses. The run finishes as
  // failed with Notion's message and status.
  fake_.refusePages_ = true;
  ASSERT_EQ(post("/v3/search_engine/update", {{"userSearchEngineID", kept}, {"title", "Kept, edited"}}, token_).code(),
            200);
  info = syncCards();
  EXPECT_EQ(info["collectionsLastSyncResult"], "failed");
  EXPECT_EQ(info["collectionsLastSyncErrorMsg"], "Notion refused the request (400): body failed validation.");
}

TEST_F(RemoteSyncTest, ReadwiseChecksTheTokenGetsHighlightsAndAResetTakesThemBack) {
  const auto card = addCard(token_, {{"type", "2"}, {"title", "Deltas"}, {"content", "text"}});
  addMark(token_, card, "Rivers carry sediment.", "why deltas grow");
  addMark(token_, card, "The sea advances.");

  // Well formed but unknown to Readwise.
  const std::string unknown(50, 'Z');
  EXPECT_EQ(post("/readwiseSync/bindAndSync", {{"token", unknown}}, token_).code(), -3071);
  EXPECT_EQ(get("/readwiseSync/info", {}, token_).data(), nullptr);

  ASSERT_EQ(post("/readwiseSync/bindAndSync", {{"token", kReadwiseToken}}, token_).code(), 200);
  auto info = settled("/readwiseSync/info", "lastSyncResult");
  EXPECT_EQ(info["lastSyncResult"], "success");
  EXPECT_EQ(info["lastSyncCount"], 2);
  // Both marks go out in one batch.
  auto sent = fake_.take("POST", "/api/v2/highlights/");
  ASSERT_EQ(sent.size(), 1U);
  EXPECT_EQ(sent[0].authorization, std::string("Token ") + kReadwiseToken);
  std::map<std::string, json> highlights;  // by text: marks have no order
  for (const auto& highlight : sent[0].body["highlights"]) highlights[highlight["text"]] = highlight;
  ASSERT_EQ(highlights.size(), 2U);
  const auto& noted = highlights["Rivers carry sediment."];
  EXPECT_EQ(noted["note"], "why deltas grow");
  EXPECT_EQ(noted["title"], "Deltas");
  EXPECT_EQ(noted["source_type"], "vantu");
  // A trailing Z marks the time as UTC.
  EXPECT_TRUE(noted["highlighted_at"].get<std::string>().ends_with("Z"));
  // A mark without a note sends no note key at all, rather than an empty one.
  EXPECT_FALSE(highlights["The sea advances."].contains("note"));

  // A reset deletes the highlights made before, then sends again.
  ASSERT_EQ(post("/readwiseSync/reset", {}, token_).code(), 200);
  info = settled("/readwiseSync/info", "lastSyncResult");
  EXPECT_EQ(info["lastSyncResult"], "success");
  std::set<std::string> deleted;
  for (const auto& request : fake_.take("DELETE", "/api/v2/highlights/")) deleted.insert(request.path);
  EXPECT_EQ(deleted, (std::set<std::string>{"/api/v2/highlights/1/", "/api/v2/highlights/2/"}));
  EXPECT_EQ(fake_.take("POST", "/api/v2/highlights/").size(), 1U);
}

TEST(NotionPageTest, ItemsBecomePagesWithinNotionsLimits) {
  // The first name is used for the title property and the second for the URL property, as the
  // expected properties below show.
  const sync::NotionShape shape{"Name", "Link"};
  std::string paragraphs;
  // 150 lines, one more than Notion's 100-block cap checked below.
  for (int i = 0; i < 150; ++i) paragraphs += "line " + std::to_string(i) + "\n";
  // 1 999 letters then a three-byte character: the second text object starts with it whole.
  const std::string longText = std::string(1999, 'a') + "\u6cb3" + "tail";
  struct Case {
    const char* name;
    store::SyncItem item;
    json properties;
    std::vector<std::string> blockTypes;
  };
  // The first case's text has a whitespace-only chunk between two blank lines, and it yields no
  // block. The second case's non-web address yields no URL property, and its empty title becomes
  // "Untitled".
  const std::vector<Case> cases = {
      {"a card with its address",
       {"card", 1, "Deltas", "https://example.org/d", "one\n\n  \ntwo", "", 0},
       {{"Name", {{"title", {{{"type", "text"}, {"text", {{"content", "Deltas"}}}}}}}},
        {"Link", {{"url", "https://example.org/d"}}}},
       {"paragraph", "paragraph"}},
      {"a mark: its passage quoted, its note after; no title, no web address",
       {"mark", 2, "", "javascript:alert(1)", "passage", "note", 0},
       {{"Name", {{"title", {{{"type", "text"}, {"text", {{"content", "Untitled"}}}}}}}}},
       {"quote", "paragraph"}},
  };
  for (const auto& c : cases) {
    const auto page = sync::notionPage("db", shape, c.item);
    EXPECT_EQ(page["properties"], c.properties) << c.name;
    std::vector<std::string> types;
    for (const auto& block : page["children"]) types.push_back(block["type"]);
    EXPECT_EQ(types, c.blockTypes) << c.name;
  }

  // 150 single lines give 150 paragraphs, cut to 100 children.
  const auto many = sync::notionPage("db", shape, {"card", 3, "t", "", paragraphs, "", 0});
  EXPECT_EQ(many["children"].size(), 100U);
  const auto split = sync::notionPage("db", shape, {"card", 4, "t", "", longText, "", 0});
  const auto& texts = split["children"][0]["paragraph"]["rich_text"];
  ASSERT_EQ(texts.size(), 2U);
  // 1999 letters plus the one character make 2000 characters in 2002 bytes. The split is by
  // characters, not bytes, and "tail" starts the second object.
  EXPECT_EQ(texts[0]["text"]["content"].get<std::string>().size(), 1999U + 3U);
  EXPECT_EQ(texts[1]["text"]["content"], "tail");
}

// Accepted: a dashed 36-character UUID and a 32-hex undashed form. Refused: empty, non-hex,
// path-like, 31 hex digits, a trailing query, and extra dashes.
TEST(NotionPageTest, OnlyNotionIdsPassAsIds) {
  for (const char* id : {"0f3c4a1e-9b2d-4c6e-8a7f-1d2e3f4a5b6c", "1a2b3c4d5e6f47a8b9c0d1e2f3a4b5c6"}) {
    EXPECT_TRUE(sync::validNotionId(id)) << id;
  }
  for (const char* id : {"", "standin-collections", "../../v1/users", "1a2b3c4d5e6f47a8b9c0d1e2f3a4b5c",
                         "1a2b3c4d5e6f47a8b9c0d1e2f3a4b5c6?x", "1a2b3c4d-5e6f-47a8-b9c0-d1e2f3a4b5c6-----"}) {
    EXPECT_FALSE(sync::validNotionId(id)) << id;
  }
}

}  // namespace
}  // namespace vantu::testing
