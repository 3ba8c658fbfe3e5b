// Reader and account settings outside the library: custom actions with value
// filling, parsing site lists, e-mail saving, onboarding and guides.
#include <httplib.h>

#include "tests/harness.h"

namespace vantu::testing {
namespace {

// Each test gets a second signed-in user, other_, so it can check that one user's data is neither
// visible to nor changeable by the other.
class ReaderSettingsTest : public ServiceTest {
 protected:
  // The base SetUp must run first, because signIn talks to the service it starts.
  void SetUp() override {
    ServiceTest::SetUp();
    other_ = signIn("other@example.org");
  }
  // Creates a type "1" custom action for token_'s user and returns its id. If the reply has no id
  // it returns ""; a non-200 code is recorded as a failure, but the function still returns.
  std::string action(const std::string& name, const std::string& url) {
    auto reply = post("/userDefineAPI/new", {{"name", name}, {"url", url}, {"type", "1"}}, token_);
    EXPECT_EQ(reply.code(), 200) << reply.body;
    return reply.data().value("id", "");
  }
  // Returns a user's action names in list order, so tests can compare both membership and order.
  std::vector<std::string> actionNames(const std::string& token) {
    std::vector<std::string> names;
    const auto list = get("/userDefineAPI/list", {}, token);
    for (const auto& a : list.data()) names.push_back(a["name"]);
    return names;
  }
  std::string other_;
};

TEST_F(ReaderSettingsTest, ActionValueFillsPlaceholdersEncoded) {
  // The title and address hold characters that must be escaped in a query (space, '&', '/', '%').
  // The content holds a script element that must not reach any filled value.
  const auto card = addCard(token_, {{"targetURL", "https://example.org/a b?x=1&y=2"},
                                     {"title", "Fish & chips/100%"},
                                     {"description", "Short"},
                                     {"cover", "https://img.example/c.png"},
                                     {"content", "<h2>Part</h2><p>Some <b>bold</b></p><script>x()</script>"}});
  // Adds a mark over "Some bold" with the note "mine", so [annote_markdown] has something to fill.
  auto mark = post("/articleMark/new",
                   {{"cardId", card},
                    {"startParentIndex", "0"},
                    {"startParentTagName", "P"},
                    {"startTextOffset", "0"},
                    {"endParentIndex", "0"},
                    {"endParentTagName", "P"},
                    {"endTextOffset", "9"},
                    {"text", "Some bold"},
                    {"noteText", "mine"},
                    {"seq", "1"},
                    {"colorType", "1"},
                    {"type", "0"}},
                   token_);
  ASSERT_EQ(mark.code(), 200) << mark.body;
  const struct {
    std::string url;
    std::string filled;
  } cases[] = {
      {"https://search.example/?q=[card_title]&d=[card_des]",
       "https://search.example/?q=Fish%20%26%20chips%2F100%25&d=Short"},
      {"https://archive.example/[web_url]",
       "https://archive.example/https%3A%2F%2Fexample.org%2Fa%20b%3Fx%3D1%26y%3D2"},
      {"notes://new?back=[vantu_url]&img=[cover_url]",
       "notes://new?back=vantu%3A%2F%2Fcard%3Fid%3D" + card + "&img=https%3A%2F%2Fimg.example%2Fc.png"},
      {"notes://new?md=[content_markdown]", "notes://new?md=%23%23%20Part%0A%0ASome%20%2A%2Abold%2A%2A"},
      {"notes://new?html=[content_html]",
       "notes://new?html=%3Ch2%3EPart%3C%2Fh2%3E%3Cp%3ESome%20%3Cb%3Ebold%3C%2Fb%3E%3C%2Fp%3E"},
      {"notes://new?snap=[snapshot_html]", "notes://new?snap="},
      {"https://x.example/[unknown]/{card_title}/[card_title", "https://x.example/[unknown]/{card_title}/[card_title"},
  };
  for (const auto& c : cases) {
    // The card id travels in the userSearchEngineID field.
    auto reply = post("/userDefineAPI/action/value", {{"url", c.url}, {"userSearchEngineID", card}}, token_);
    ASSERT_EQ(reply.code(), 200) << reply.body;
    EXPECT_EQ(reply.data(), c.filled) << c.url;
  }
  // The marks placeholder is checked only for the mark's text and note, not for its exact layout.
  auto marks = post("/userDefineAPI/action/value",
                    {{"url", "notes://new?m=[annote_markdown]"}, {"userSearchEngineID", card}}, token_);
  ASSERT_EQ(marks.code(), 200) << marks.body;
  const auto text = marks.data().get<std::string>();
  EXPECT_NE(text.find("Some%20bold"), std::string::npos) << text;
  EXPECT_NE(text.find("mine"), std::string::npos) << text;
  // The same templates are refused with -3015 both when filled and when saved. They are: one with
  // no scheme, a javascript: scheme, an upper-case DATA scheme, an empty scheme, and a scheme
  // starting with a digit.
  for (const char* bad :
       {"example.org/?q=[card_title]", "javascript://%0aalert(1)", "DATA://text/html,x", "://x", "1a://x"}) {
    EXPECT_EQ(post("/userDefineAPI/action/value", {{"url", bad}, {"userSearchEngineID", card}}, token_).code(), -3015)
        << bad;
    EXPECT_EQ(post("/userDefineAPI/new", {{"name", "x"}, {"url", bad}}, token_).code(), -3015) << bad;
  }
  // Filling a template against a card owned by token_ fails with 404 when other_ asks.
  EXPECT_EQ(
      post("/userDefineAPI/action/value", {{"url", "https://x/[card_title]"}, {"userSearchEngineID", card}}, other_)
          .code(),
      404)
      << "another user's card lends no values";
}

TEST_F(ReaderSettingsTest, ActionsAreListedInTheUsersOrderAndOnlyTheirs) {
  // The spaces around both the name and the url are trimmed before storing, as the two checks
  // below show.
  const auto a = action("  Search  ", " https://s.example/?q=[card_title] ");
  const auto b = action("Archive", "https://a.example/[web_url]");
  const auto c = action("Notes", "notes://new?u=[web_url]");
  auto list = get("/userDefineAPI/list", {}, token_).data();
  EXPECT_EQ(list[0]["name"], "Search") << "trimmed";
  EXPECT_EQ(list[0]["url"], "https://s.example/?q=[card_title]");
  // Another user's list is empty.
  EXPECT_TRUE(actionNames(other_).empty());

  // The ids given come first, in the order given, and unnamed actions follow in their previous
  // order. Here c,a gives Notes, Search, then Archive.
  ASSERT_EQ(post("/userDefineAPI/sort", {{"ids", c + "," + a}}, token_).code(), 200);
  EXPECT_EQ(actionNames(token_), (std::vector<std::string>{"Notes", "Search", "Archive"}));
  // An unknown id (999) makes the whole sort fail with 400, and the order stays as it was.
  EXPECT_EQ(post("/userDefineAPI/sort", {{"ids", b + ",999"}}, token_).code(), 400);
  EXPECT_EQ(actionNames(token_), (std::vector<std::string>{"Notes", "Search", "Archive"}))
      << "a failed sort changes nothing";

  // An update that sends only the name keeps the stored url. Archive is still third, hence index
  // 2.
  ASSERT_EQ(post("/userDefineAPI/update", {{"id", b}, {"name", "Wayback"}}, token_).code(), 200);
  EXPECT_EQ(get("/userDefineAPI/list", {}, token_).data()[2]["url"], "https://a.example/[web_url]")
      << "unsent fields kept";
  // other_ may not update, delete or re-sort token_'s action; any code other than 200 passes.
  const struct {
    std::string path;
    Fields form;
  } foreign[] = {
      {"/userDefineAPI/update", {{"id", a}, {"name", "Mine now"}}},
      {"/userDefineAPI/delete/" + a, {}},
      {"/userDefineAPI/sort", {{"ids", a}}},
  };
  for (const auto& f : foreign) EXPECT_NE(post(f.path, f.form, other_).code(), 200) << f.path;
  // After the owner deletes Search, the remaining order is Notes, then Wayback.
  ASSERT_EQ(post("/userDefineAPI/delete/" + a, {}, token_).code(), 200);
  EXPECT_EQ(actionNames(token_), (std::vector<std::string>{"Notes", "Wayback"}));
}

TEST_F(ReaderSettingsTest, SiteListsValidateAndStaySeparate) {
  const struct {
    std::string type, url;
    int code;
    std::string stored;
  } cases[] = {
      {"1", "https://News.Example.com/path?q=1", 200, "https://news.example.com"},
      {"2", "https://Blog.example.org/post/1?x=A", 200, "https://blog.example.org/post/1?x=A"},
      {"2", "http://localhost:8080/a", 200, "http://localhost:8080/a"},
      {"1", "ftp://example.com", 400, ""},
      {"1", "https://exa mple.com", 400, ""},
      {"1", "https://", 400, ""},
      {"2", "https://a..b/", 400, ""},
      {"3", "https://example.com", 400, ""},
  };
  for (const auto& c : cases) {
    auto reply = post("/articleSite/new", {{"type", c.type}, {"url", c.url}, {"allow", "true"}}, token_);
    EXPECT_EQ(reply.code(), c.code) << c.url << " " << reply.body;
    if (c.code == 200) {
      EXPECT_EQ(reply.data()["url"], c.stored);
    }
  }
  // Adding news.example.com again must not add a row. The allow=true list stays at three entries
  // (news, blog, localhost), covering both types together.
  ASSERT_EQ(
      post("/articleSite/new", {{"type", "1"}, {"url", "https://news.example.com"}, {"allow", "true"}}, token_).code(),
      200);
  // An entry with allow false goes to the other list, which therefore holds one entry.
  ASSERT_EQ(
      post("/articleSite/new", {{"type", "1"}, {"url", "https://ads.example.com"}, {"allow", "false"}}, token_).code(),
      200);
  const auto always = get("/articleSite/list", {{"allow", "true"}}, token_).data();
  EXPECT_EQ(always.size(), 3u) << "adding an entry twice keeps one";
  EXPECT_EQ(get("/articleSite/list", {{"allow", "false"}}, token_).data().size(), 1u);
  EXPECT_TRUE(get("/articleSite/list", {{"allow", "true"}}, other_).data().empty());

  const std::string id = always[0]["id"];
  // Deleting another user's entry answers 404; the owner's delete succeeds and leaves two entries.
  EXPECT_EQ(post("/articleSite/delete/" + id, {}, other_).code(), 404);
  EXPECT_EQ(post("/articleSite/delete/" + id, {}, token_).code(), 200);
  EXPECT_EQ(get("/articleSite/list", {{"allow", "true"}}, token_).data().size(), 2u);
}

TEST_F(ReaderSettingsTest, MailSettings) {
  auto info = get("/v2/user/mail/settings/info", {{"tagDetail", "true"}}, token_).data();
  // The first info call generates a 10-character prefix. Later calls return the same one, and each
  // user gets a different prefix.
  const std::string prefix = info["mailBoxPrefix"];
  EXPECT_EQ(prefix.size(), 10u);
  EXPECT_EQ(get("/v2/user/mail/settings/info", {}, token_).data()["mailBoxPrefix"], prefix) << "generated once";
  EXPECT_NE(get("/v2/user/mail/settings/info", {}, other_).data()["mailBoxPrefix"], prefix);
  EXPECT_EQ(info["open"], false);
  // By default mail is closed and saves into a named folder.
  EXPECT_EQ(info["group"]["groupName"].is_string(), true) << "the inbox by default";

  const auto folder = post("/group/new", {{"groupName", "Mail"}}, token_).data()["groupId"].get<std::string>();
  const auto othersFolder = post("/group/new", {{"groupName", "Theirs"}}, other_).data()["groupId"].get<std::string>();
  // The cases are applied in order to token_'s settings, so the final state is checked afterwards.
  // A folder of another user gives -2004. linkedTagNames must be a JSON array, so an object gives
  // 400. A two-letter prefix and one with capitals are refused, while lower case with a dot and a
  // hyphen is accepted. A form carrying only tagDetail gives 400.
  const struct {
    Fields form;
    int code;
  } cases[] = {
      {{{"open", "true"}}, 200},
      {{{"groupId", folder}}, 200},
      {{{"groupId", othersFolder}}, -2004},
      {{{"linkedTagNames", R"([{"name":"Inbox","link":{"name":"Mail"}}])"}}, 200},
      {{{"linkedTagNames", R"({"name":"x"})"}}, 400},
      {{{"mailBoxPrefix", "ab"}}, 400},
      {{{"mailBoxPrefix", "Upper"}}, 400},
      {{{"mailBoxPrefix", "my.reading-list"}}, 200},
      {{}, 400},
  };
  for (const auto& c : cases) {
    Fields form = c.form;
    form.emplace("tagDetail", "true");
    EXPECT_EQ(post("/v2/user/mail/settings/operate", form, token_).code(), c.code) << c.form.begin()->second;
  }
  // A prefix already held by token_ cannot be taken by other_; that attempt gives -1026.
  EXPECT_EQ(post("/v2/user/mail/settings/operate", {{"mailBoxPrefix", "my.reading-list"}}, other_).code(), -1026);
  info = get("/v2/user/mail/settings/info", {{"tagDetail", "true"}}, token_).data();
  EXPECT_EQ(info["open"], true);
  EXPECT_EQ(info["mailBoxPrefix"], "my.reading-list");
  EXPECT_EQ(info["group"]["groupId"], folder);
  ASSERT_EQ(info["tags"].size(), 1u);
  // A linked tag is stored as one name, the tag name and the linked name joined by '/'.
  EXPECT_EQ(info["tags"][0]["name"], "Inbox/Mail");
}

TEST_F(ReaderSettingsTest, OnboardingOnceAndRecommendedArticlesSaved) {
  auto first = post("/onboarding/visit", {{"platform", "web"}}, token_);
  ASSERT_EQ(first.code(), 200);
  // The first visit reports both onboarding and startReading as true; a second visit by the same
  // user reports onboarding false. Each user has their own flag.
  EXPECT_EQ(first.data(), (json{{"onboarding", true}, {"startReading", true}}));
  EXPECT_EQ(post("/onboarding/visit", {{"platform", "web"}}, token_).data()["onboarding"], false);
  EXPECT_EQ(post("/onboarding/visit", {{"platform", "web"}}, other_).data()["onboarding"], true);

  const auto articles = get("/card/article/recommend", {}, token_).data();
  ASSERT_EQ(articles.size(), 10u);
  const std::string ids =
      articles[0]["userSearchEngineID"].get<std::string>() + "," + articles[1]["userSearchEngineID"].get<std::string>();
  // One unknown id ("nope") rejects the whole save with 400.
  EXPECT_EQ(post("/card/article/recommend/save", {{"cardIds", ids + ",nope"}}, token_).code(), 400);
  auto saved = post("/card/article/recommend/save", {{"cardIds", ids}}, token_);
  ASSERT_EQ(saved.code(), 200) << saved.body;
  // Saving two recommended articles makes two cards, whose detail keeps the article's title and
  // HTML headings.
  ASSERT_EQ(saved.data().size(), 2u);
  const std::string card = saved.data()[0]["userSearchEngineID"];
  auto detail = get("/v4/bookmark/detail", {{"bookmarkId", card}}, token_);
  EXPECT_EQ(detail.data()["title"], articles[0]["title"]);
  EXPECT_NE(detail.data()["content"].get<std::string>().find("<h2>"), std::string::npos);
  EXPECT_EQ(post("/card/insight/generate/" + card, {}, token_).code(), 200) << "long enough for an insight";
  // After articles have been saved, startReading turns false.
  EXPECT_EQ(post("/onboarding/visit", {{"platform", "web"}}, token_).data()["startReading"], false);

  // The Web guide list is not empty, and its first item has content.
  auto guides = get("/guide/list", {{"type", "Web"}}, token_);
  ASSERT_EQ(guides.code(), 200);
  EXPECT_FALSE(guides.data()["guide"].empty());
  EXPECT_FALSE(guides.data()["guide"][0]["data"][0]["content"].empty());
}

TEST_F(ReaderSettingsTest, DownloadPageNamesTheExtensionsAndTheReleases) {
  httplib::Client client("127.0.0.1", service_->port());
  auto page = client.Get("/download");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  // The page is served as UTF-8 HTML and names each browser extension and both release links.
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  for (const char* text :
       {"Vantu for Chrome", "Vantu for Edge", "Vantu for Firefox", "Vantu for Safari",
        "href=\"https://chromewebstore.google.com/search/vantu\"", "href=\"https://cn.vantu.example/desktop/\""}) {
    EXPECT_NE(page->body.find(text), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace vantu::testing
