// Smart folders: the saved forms, what each condition selects, and that the
// preview, the smart-folder lists and the archived count agree on one set.
#include <set>

#include <SQLiteCpp/Database.h>

#include "tests/harness.h"

namespace vantu::testing {
namespace {

// Milliseconds in one day, 24 × 3600 × 1000 = 86,400,000; SetUp subtracts multiples of it from
// create_time, so the stored times are in milliseconds.
constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;

class SmartFoldersTest : public ServiceTest {
 protected:
  // Builds four cards, each with its own traits, so every condition below picks a distinct subset.
  // plain_ is a tagged, starred web page. article_ is a web page with content. memo_ is type 2 and
  // gets visited. clip_ is type 1 and gets an annotation. The expected sets in the tests depend on
  // exactly these traits.
  void SetUp() override {
    ServiceTest::SetUp();
    plain_ = addCard(token_, {{"targetURL", "https://news.example.org/a"},
                              {"title", "Rust news"},
                              {"isTagNames", "true"},
                              {"tagsStr", "lang/rust"},
                              {"starTarget", "true"}});
    article_ = addCard(token_, {{"targetURL", "https://blog.example.com/b"},
                                {"title", "Long read"},
                                {"content", "<p>an article about tides</p>"}});
    memo_ = addCard(token_, {{"type", "2"}, {"content", "gardening notes"}, {"title", "Garden"}});
    clip_ = addCard(token_,
                    {{"type", "1"}, {"title", "Recipe"}, {"description", "tomato soup"}, {"content", "<p>clip</p>"}});
    // Visiting the memo makes it the only viewed card, so "viewed" selects memo_ alone and
    // "unread" selects the other three.
    EXPECT_EQ(post("/bookmarks/visit/" + memo_, {}, token_).code(), 200);
    // This mark on clip_ makes it the only annotated card, which the "annotated" and "not
    // annotated" cases rely on.
    EXPECT_EQ(post("/articleMark/new",
                   {{"cardId", clip_},
                    {"startParentIndex", "0"},
                    {"startTextOffset", "0"},
                    {"endParentIndex", "0"},
                    {"endTextOffset", "4"},
                    {"text", "clip"},
                    {"seq", "0"},
                    {"colorType", "1"}},
                   token_)
                  .code(),
              200);
    // The plain page is ten days old, the article forty.
    SQLite::Database db((dataDir_ / "library.sqlite3").string(), SQLite::OPEN_READWRITE);
    // Lets this second connection wait while the running service holds a lock, instead of failing
    // at once with a busy error.
    db.setBusyTimeout(5000);
    SQLite::Statement age(db, "UPDATE cards SET create_time = create_time - ? WHERE id = ?");
    // Backdates two cards. plain_ at 10 days falls outside the 7-day window but inside the 30-day
    // one. article_ at 40 days falls outside both. memo_ and clip_ keep their fresh creation
    // times, so they appear in both windows.
    for (const auto& [id, days] : {std::pair{plain_, 10}, std::pair{article_, 40}}) {
      // The one prepared statement is reused for both rows, so it must be reset before the second
      // row's values are bound and run.
      age.reset();
      age.bind(1, static_cast<int64_t>(days * kDayMs));
      // Card ids come back from the API as decimal strings, while the cards table keys on
      // integers.
      age.bind(2, static_cast<int64_t>(std::stoll(id)));
      age.exec();
    }
  }
  // Collects each card's userSearchEngineID into a set, so comparisons ignore the order the
  // endpoint returns.
  static std::set<std::string> idsOf(const json& cards) {
    std::set<std::string> ids;
    for (const auto& card : cards) ids.insert(card["userSearchEngineID"].get<std::string>());
    return ids;
  }
  static std::string keywords(const json& list) { return list.dump(); }
  // Saves a smart folder from the form and returns its idStr, or an empty string when the reply
  // carries none; a non-200 reply fails the test but still returns.
  std::string create(const Fields& form) {
    auto reply = post("/v2/aisearch/new", form, token_);
    EXPECT_EQ(reply.code(), 200) << reply.body;
    return reply.data().value("idStr", "");
  }
  // Finds a folder by scanning the full list, since the tests check what the list endpoint
  // reports; gives JSON null when no folder has that id.
  json folder(const std::string& id) {
    const auto list = get("/v2/aisearch/list", {}, token_);
    for (const auto& f : list.data()) {
      if (f["idStr"] == id) return f;
    }
    return nullptr;
  }
  std::string plain_, article_, memo_, clip_;
};

TEST_F(SmartFoldersTest, EachConditionSelectsItsCards) {
  // Serializes {keyword, filterType} pairs into the JSON array that the keywords form field takes.
  const auto kw = [](std::initializer_list<std::pair<const char*, int>> entries) {
    json list = json::array();
    for (const auto& [keyword, type] : entries) list.push_back({{"keyword", keyword}, {"filterType", type}});
    return list.dump();
  };
  // Each case's form goes to the preview and is then saved as a folder. Filters "0" are web cards;
  // articleState 1 keeps articles and 2 plain pages. "RUST" matching "lang/rust" shows tag
  // matching ignores case. "%" matching nothing shows keywords are taken literally. A
  // whitespace-only keyword is dropped, so every card remains. With "all keywords", "example"
  // matches both web cards and "rust" only plain_, leaving plain_.
  const struct {
    const char* name;
    Fields form;
    std::set<std::string> expected;
  } cases[] = {
      {"all", {}, {plain_, article_, memo_, clip_}},
      {"articles", {{"filters", "0"}, {"articleState", "1"}}, {article_}},
      {"plain pages", {{"filters", "0"}, {"articleState", "2"}}, {plain_}},
      {"both web kinds and memos", {{"filters", "0,2"}, {"articleState", "0"}}, {plain_, article_, memo_}},
      {"tag", {{"keywords", kw({{"RUST", 3}})}}, {plain_}},
      {"address", {{"keywords", kw({{"news.example", 4}})}}, {plain_}},
      {"title and description", {{"keywords", kw({{"soup", 5}})}}, {clip_}},
      {"full text", {{"keywords", kw({{"tides", 6}})}}, {article_}},
      {"any field", {{"keywords", kw({{"garden", 0}})}}, {memo_}},
      {"any field reaches tags", {{"keywords", kw({{"lang", 0}})}}, {plain_}},
      {"literal keyword", {{"keywords", kw({{"%", 0}})}}, {}},
      {"blank keyword ignored", {{"keywords", kw({{"  ", 5}})}}, {plain_, article_, memo_, clip_}},
      {"any keyword", {{"keywords", kw({{"soup", 5}, {"rust", 3}})}, {"filterCondition", "0"}}, {clip_, plain_}},
      {"all keywords", {{"keywords", kw({{"example", 4}, {"rust", 3}})}, {"filterCondition", "1"}}, {plain_}},
      {"starred", {{"showStarTarget", "1"}}, {plain_}},
      {"not starred", {{"showStarTarget", "2"}}, {article_, memo_, clip_}},
      {"annotated", {{"showMark", "1"}}, {clip_}},
      {"not annotated", {{"showMark", "2"}}, {plain_, article_, memo_}},
      {"unread", {{"showUnread", "1"}}, {plain_, article_, clip_}},
      {"viewed", {{"showUnread", "2"}}, {memo_}},
      {"within 7 days", {{"createTimeIntervalType", "1"}}, {memo_, clip_}},
      {"within 30 days", {{"createTimeIntervalType", "2"}}, {plain_, memo_, clip_}},
  };
  // Each case is checked three ways: the unsaved preview, the saved folder's list, and its query
  // with orderType 1. All three must return the same set.
  for (const auto& c : cases) {
    const auto preview = get("/search_engine/my/aisearch/preview", c.form, token_);
    ASSERT_EQ(preview.code(), 200) << c.name << preview.body;
    EXPECT_EQ(idsOf(preview.data()), c.expected) << c.name;
    // totalCounts must equal the size of the expected set, so the count covers the same cards as
    // the list.
    EXPECT_EQ(preview.body["totalCounts"], c.expected.size()) << c.name;
    // Saved, the folder's lists hold exactly the preview's cards.
    Fields form = c.form;
    // emplace adds the name only when the key is absent; the case forms carry none.
    form.emplace("name", c.name);
    const auto id = create(form);
    EXPECT_EQ(idsOf(get("/v2/search_engine/my/aisearch", {{"aisearchId", id}}, token_).data()), c.expected) << c.name;
    EXPECT_EQ(
        idsOf(get("/v2/search_engine/my/aisearch/query", {{"aisearchId", id}, {"orderType", "1"}}, token_).data()),
        c.expected)
        << c.name;
  }
}

// The folder keeps web cards only (plain_ and article_). Archiving plain_ and memo_ gives a count
// of 1, because memo_ is not in the folder. The default list then holds only article_, and
// archiving=true holds only plain_.
TEST_F(SmartFoldersTest, ArchivedCountCountsTheSameSet) {
  const auto id = create({{"name", "Web"}, {"filters", "0"}});
  ASSERT_EQ(post("/search_engines/updateToArchiving",
                 {{"archiving", "true"}, {"searchEngines", cardRefs({plain_, memo_})}}, token_)
                .code(),
            200);
  EXPECT_EQ(get("/search_engine/my/aisearch/archiving/count", {{"aisearchId", id}}, token_).data(), 1);
  EXPECT_EQ(idsOf(get("/v2/search_engine/my/aisearch", {{"aisearchId", id}}, token_).data()),
            std::set<std::string>{article_});
  EXPECT_EQ(idsOf(get("/v2/search_engine/my/aisearch", {{"aisearchId", id}, {"archiving", "true"}}, token_).data()),
            std::set<std::string>{plain_});
  // An unknown folder id is answered with -2004 by both the count and the query endpoint.
  EXPECT_EQ(get("/search_engine/my/aisearch/archiving/count", {{"aisearchId", "999999"}}, token_).code(), -2004);
  EXPECT_EQ(get("/v2/search_engine/my/aisearch/query", {{"aisearchId", "999999"}}, token_).code(), -2004);
}

// The 40 extra memos plus memo_ make 41 type-2 cards. Each page passes the last id seen as
// lastBookmarkId. The loop stops on an empty page or after four pages. Reaching 41 ids, all
// distinct, shows no card was skipped or repeated. totalCounts stays 41 on every page.
TEST_F(SmartFoldersTest, ListPagesNeitherSkipNorRepeat) {
  for (int i = 0; i < 40; ++i) (void)addCard(token_, {{"type", "2"}, {"content", "batch " + std::to_string(i)}});
  const auto id = create({{"name", "Memos"}, {"filters", "2"}});
  std::vector<std::string> seen;
  std::string cursor;
  for (int page = 0; page < 4; ++page) {
    Fields query{{"aisearchId", id}};
    if (!cursor.empty()) query.emplace("lastBookmarkId", cursor);
    auto reply = get("/v2/search_engine/my/aisearch", query, token_);
    EXPECT_EQ(reply.body["totalCounts"], 41);
    if (reply.data().empty()) break;
    for (const auto& card : reply.data()) seen.push_back(card["userSearchEngineID"]);
    cursor = seen.back();
  }
  EXPECT_EQ(seen.size(), 41u);
  EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), 41u);
}

// The name " Reading " is stored trimmed as "Reading", and the keyword made only of a space is
// dropped from keywordList.
TEST_F(SmartFoldersTest, SaveRenameIconDeleteAndSort) {
  const auto a = create({{"name", " Reading "},
                         {"filters", "0"},
                         {"articleState", "1"},
                         {"filterCondition", "1"},
                         {"keywords", R"([{"keyword":"rust","filterType":3},{"keyword":" ","filterType":0}])"},
                         {"showMark", "1"},
                         {"showStarTarget", "2"},
                         {"showUnread", "1"},
                         {"createTimeIntervalType", "2"},
                         {"coverType", "1"},
                         {"coverContent", "📚"}});
  auto f = folder(a);
  EXPECT_EQ(f["name"], "Reading");
  EXPECT_EQ(f["filters"], "0");
  EXPECT_EQ(f["articleState"], 1);
  EXPECT_EQ(f["filterCondition"], 1);
  EXPECT_EQ(f["keywordList"], json::parse(R"([{"keyword":"rust","filterType":3}])"));
  EXPECT_EQ(f["showMark"], 1);
  EXPECT_EQ(f["showStarTarget"], 2);
  EXPECT_EQ(f["showUnread"], 1);
  EXPECT_EQ(f["createTimeIntervalType"], 2);
  EXPECT_EQ(f["coverType"], 1);

  // A rename changes the name only; an icon change the icon only.
  ASSERT_EQ(post("/v2/aisearch/update", {{"idStr", a}, {"name", "Later"}}, token_).code(), 200);
  // coverType -1 clears the icon: coverType reads back null and coverContent "". showMark still
  // reads 1, so a partial update leaves other fields alone.
  ASSERT_EQ(post("/v2/aisearch/update", {{"idStr", a}, {"coverType", "-1"}}, token_).code(), 200);
  f = folder(a);
  EXPECT_EQ(f["name"], "Later");
  EXPECT_TRUE(f["coverType"].is_null());
  EXPECT_EQ(f["coverContent"], "");
  EXPECT_EQ(f["showMark"], 1);
  // A full edit replaces the conditions; empty filters mean every type.
  ASSERT_EQ(post("/v2/aisearch/update",
                 {{"idStr", a},
                  {"name", "All"},
                  {"filters", ""},
                  {"articleState", "0"},
                  {"keywords", "[]"},
                  {"showMark", "0"}},
                 token_)
                .code(),
            200);
  // Empty filters are stored as "", and "[]" empties keywordList.
  f = folder(a);
  EXPECT_EQ(f["filters"], "");
  EXPECT_TRUE(f["keywordList"].empty());
  EXPECT_EQ(f["showMark"], 0);

  const auto b = create({{"name", "B"}});
  const auto c = create({{"name", "C"}});
  // The list comes back in the order posted here, c, a, b, not in creation order.
  ASSERT_EQ(post("/aisearch/sort",
                 {{"aisearchStr", json::array({{{"idStr", c}}, {{"idStr", a}}, {{"idStr", b}}}).dump()}}, token_)
                .code(),
            200);
  auto list = get("/v2/aisearch/list", {}, token_).data();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]["idStr"], c);
  EXPECT_EQ(list[1]["idStr"], a);
  EXPECT_EQ(list[2]["idStr"], b);

  ASSERT_EQ(post("/aisearch/delete/" + b, {}, token_).code(), 200);
  // A second delete of the same folder and a list request for it both give -2004.
  EXPECT_EQ(post("/aisearch/delete/" + b, {}, token_).code(), -2004);
  EXPECT_EQ(get("/v2/search_engine/my/aisearch", {{"aisearchId", b}}, token_).code(), -2004);

  // Each of these requests must fail. A missing or blank name gives 400. So does filterType 2,
  // which no passing case uses, and keywords that are not JSON. filters 9 and showMark 3 also give
  // 400. Unknown ids in an update or a sort give -2004, and a sort entry that is not an object
  // gives 400.
  const struct {
    const char* path;
    Fields form;
    int code;
  } cases[] = {
      {"/v2/aisearch/new", {}, 400},
      {"/v2/aisearch/new", {{"name", "  "}}, 400},
      {"/v2/aisearch/new", {{"name", "x"}, {"keywords", R"([{"keyword":"a","filterType":2}])"}}, 400},
      {"/v2/aisearch/new", {{"name", "x"}, {"keywords", "not json"}}, 400},
      {"/v2/aisearch/new", {{"name", "x"}, {"filters", "9"}}, 400},
      {"/v2/aisearch/new", {{"name", "x"}, {"showMark", "3"}}, 400},
      {"/v2/aisearch/update", {{"idStr", "999999"}, {"name", "x"}}, -2004},
      {"/aisearch/sort", {{"aisearchStr", "[{\"idStr\":\"999999\"}]"}}, -2004},
      {"/aisearch/sort", {{"aisearchStr", "[1]"}}, 400},
  };
  for (const auto& tc : cases) EXPECT_EQ(post(tc.path, tc.form, token_).code(), tc.code) << tc.path;
  // Only a and c are left after b was deleted, so none of the rejected creates added a folder.
  EXPECT_EQ(get("/v2/aisearch/list", {}, token_).data().size(), 2u);
  // A failed sort changed nothing.
  EXPECT_EQ(get("/v2/aisearch/list", {}, token_).data()[0]["idStr"], c);
}

// The form's suggestions come in the asked language, can be saved as they are, and are not
// the user's own smart folders.
TEST_F(SmartFoldersTest, RecommendationsAreSuggestionsToSave) {
  // Lists the suggestions twice, with no lang and with lang=zh. Both lists must have the same
  // length, with localized names for the first entry.
  const std::string mine = create({{"name", "Mine"}, {"showMark", "1"}});
  const auto english = get("/v2/aisearch/list", {{"advice", "true"}}, token_).data();
  const auto chinese = get("/v2/aisearch/list", {{"advice", "true"}, {"lang", "zh"}}, token_).data();
  ASSERT_FALSE(english.empty());
  ASSERT_EQ(english.size(), chinese.size());
  EXPECT_EQ(english[0]["name"], "To read this week");
  EXPECT_EQ(chinese[0]["name"], "本周待读");
  for (const auto& suggestion : english) {
    EXPECT_NE(suggestion["idStr"], mine);
    EXPECT_FALSE(suggestion["description"].get<std::string>().empty());
    // Each is a record the form can save unchanged.
    Fields form{{"name", suggestion["name"]},
                {"keywords", suggestion["keywordList"].dump()},
                {"filters", suggestion["filters"]}};
    // The six integer conditions come back as JSON numbers but the form takes strings.
    for (const char* field :
         {"articleState", "filterCondition", "showMark", "showStarTarget", "showUnread", "createTimeIntervalType"}) {
      form.emplace(field, std::to_string(suggestion[field].get<int>()));
    }
    EXPECT_FALSE(create(form).empty()) << suggestion.dump();
  }
  // Every suggestion saved once plus "Mine": the user's own list grows by exactly the suggestion
  // count, so suggestions were never in it.
  EXPECT_EQ(get("/v2/aisearch/list", {}, token_).data().size(), english.size() + 1);
}

// The second user gets an empty list and an empty preview even though the owner has four cards.
// Every request that names the owner's folder gives -2004. Afterwards the folder keeps its name
// and, having no conditions, still lists all four of the owner's cards.
TEST_F(SmartFoldersTest, ASecondUserSeesAndChangesNothing) {
  const auto mine = create({{"name", "Mine"}});
  const auto other = signIn("other@example.org");
  EXPECT_TRUE(get("/v2/aisearch/list", {}, other).data().empty());
  EXPECT_TRUE(get("/search_engine/my/aisearch/preview", {}, other).data().empty());
  EXPECT_EQ(get("/v2/search_engine/my/aisearch", {{"aisearchId", mine}}, other).code(), -2004);
  EXPECT_EQ(get("/search_engine/my/aisearch/archiving/count", {{"aisearchId", mine}}, other).code(), -2004);
  EXPECT_EQ(post("/v2/aisearch/update", {{"idStr", mine}, {"name", "Theirs"}}, other).code(), -2004);
  EXPECT_EQ(post("/aisearch/delete/" + mine, {}, other).code(), -2004);
  EXPECT_EQ(post("/aisearch/sort", {{"aisearchStr", json::array({{{"idStr", mine}}}).dump()}}, other).code(), -2004);
  EXPECT_EQ(folder(mine)["name"], "Mine");
  EXPECT_EQ(get("/v2/search_engine/my/aisearch", {{"aisearchId", mine}}, token_).data().size(), 4u);
}

}  // namespace
}  // namespace vantu::testing
