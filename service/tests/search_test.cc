// Full-text, relevance and quick search, and the suggestions before typing.
#include <set>
#include <tuple>

#include "store/cards.h"
#include "store/database.h"
#include "tests/harness.h"

namespace vantu::testing {
namespace {

// Seeds four cards for each test: "sourdough" in a title, in article text (and again inside a
// script), in a web address, and a memo mentioning rye. found returns the ids a listing endpoint
// answers with. The tests cover whole-word full-text search, relevance ordering, prefix matching,
// query syntax treated as text, paging over thousands of hits, and the recent lists offered before
// typing.
class SearchTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    inTitle_ = addCard(token_, {{"targetURL", "https://a.org/x"}, {"title", "Sourdough baking guide"}});
    inBody_ = addCard(token_, {{"targetURL", "https://b.org/y"},
                               {"title", "Weekend notes"},
                               {"content",
                                "<article><p>How I keep a <b>sourdough</b> starter alive.</p>"
                                "<script>var sourdoughTracker = 1;</script></article>"}});
    inAddress_ = addCard(token_, {{"targetURL", "https://sourdough.example/z"}, {"title", "A bakery"}});
    memo_ = addCard(token_, {{"type", "2"}, {"content", "buy rye flour"}});
  }
  std::vector<std::string> found(const std::string& path, const Fields& query) {
    auto reply = get(path, query, token_);
    EXPECT_EQ(reply.code(), 200) << path << " " << reply.body;
    std::vector<std::string> ids;
    for (const auto& card : reply.data()) ids.push_back(card["userSearchEngineID"]);
    return ids;
  }
  std::string inTitle_, inBody_, inAddress_, memo_;
};

TEST_F(SearchTest, FullTextCoversTitleTextAndAddress) {
  // size 50 is large enough that all hits arrive on one page.
  auto hits = found("/search", {{"keyword", "sourdough"}, {"page", "1"}, {"size", "50"}});
  EXPECT_EQ(std::set<std::string>(hits.begin(), hits.end()), (std::set<std::string>{inTitle_, inBody_, inAddress_}));
  EXPECT_EQ(found("/search", {{"keyword", "starter alive"}}), std::vector<std::string>{inBody_});
  EXPECT_EQ(found("/search", {{"keyword", "RYE"}}), std::vector<std::string>{memo_});
  // Script text is not article text.
  EXPECT_TRUE(found("/search", {{"keyword", "sourdoughTracker"}}).empty());
  // Filters still apply.
  EXPECT_EQ(found("/search", {{"keyword", "sourdough"}, {"filters", "0"}, {"isArticle", "true"}}),
            std::vector<std::string>{inBody_});
  // Deleting a card removes it from full-text results as well.
  ASSERT_EQ(post("/search_engine/delete/" + inBody_, {}, token_).code(), 200);
  EXPECT_TRUE(found("/search", {{"keyword", "starter"}}).empty());
}

TEST_F(SearchTest, RelevancePutsTitleMatchesFirst) {
  // Relevance ranks a title match ahead of text or address matches.
  auto hits = found("/card/search", {{"keyword", "sourdough"}, {"page", "1"}, {"pageSize", "50"}});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits.front(), inTitle_);
  // Three hits at two per page give two pages.
  EXPECT_EQ(get("/card/search", {{"keyword", "sourdough"}, {"pageSize", "2"}}, token_).body["pageCount"], 2);
}

TEST_F(SearchTest, QuickSearchMatchesUnfinishedWords) {
  // The quick search matches the prefix "sourd" in all three, while full text matches whole words
  // only.
  EXPECT_EQ(found("/bookmark/search", {{"keyword", "sourd"}, {"page", "1"}, {"pageSize", "20"}}).size(), 3u);
  EXPECT_TRUE(found("/search", {{"keyword", "sourd"}}).empty());
}

TEST_F(SearchTest, QuerySyntaxInTheWordsIsJustText) {
  // Quote marks, operators, column prefixes and wildcards must not reach the search engine as
  // syntax.
  for (const std::string words : {"\"", "sourdough\"", "NEAR(a b)", "*", "title:sourdough", "a OR", "-x", "^", "''"}) {
    auto reply = get("/search", {{"keyword", words}}, token_);
    EXPECT_EQ(reply.code(), 200) << words << reply.body;
  }
  // The stray quote is dropped, and the word still matches all three cards.
  EXPECT_EQ(found("/search", {{"keyword", "sourdough\""}}).size(), 3u);
  // A 51-character keyword is refused with 400.
  EXPECT_EQ(get("/search", {{"keyword", std::string(51, 'k')}}, token_).code(), 400);
}

// Past a few thousand hits the search walks the list instead of the hits; the
// answers must not change with the plan.
TEST_F(SearchTest, ManyHitsPageAndCountAlike) {
  {
    // Cards are written directly through the store, skipping the HTTP layer. The block closes this
    // connection before searching.
    auto db = store::Database::create(dataDir_ / "library.sqlite3");
    ASSERT_TRUE(db.has_value());
    const std::int64_t user = std::stoll(get("/userInfo", {}, token_).data()["id"].get<std::string>());
    for (int i = 0; i < 2100; ++i) {
      store::NewCard card;
      card.type = store::CardType::Note;
      card.content = "plentiful note " + std::to_string(i);
      // Every tenth card is starred: 210 of 2100.
      card.star = i % 10 == 0;
      ASSERT_TRUE(store::createCard(**db, user, card).has_value());
    }
  }
  auto first = get("/search", {{"keyword", "plentiful"}, {"size", "50"}}, token_);
  // 2100 hits at 50 per page give 42 pages, newest first, so page 1 opens with note 2099 and page
  // 42 ends with note 0.
  EXPECT_EQ(first.body["totalCounts"], 2100);
  EXPECT_EQ(first.body["pageCount"], 42);
  EXPECT_EQ(first.data()[0]["content"], "plentiful note 2099");
  auto last = get("/search", {{"keyword", "plentiful"}, {"size", "50"}, {"page", "42"}}, token_);
  EXPECT_EQ(last.data().size(), 50u);
  EXPECT_EQ(last.data()[49]["content"], "plentiful note 0");
  // Filtering by star must count the same 210 whichever plan is taken.
  EXPECT_EQ(get("/search", {{"keyword", "plentiful"}, {"starTarget", "true"}}, token_).body["totalCounts"], 210);
  // Few hits among them take the other plan.
  EXPECT_EQ(found("/search", {{"keyword", "plentiful 7"}}).size(), 1u);
}

// Before typing, the search box offers the lists opened last: a first page opens a list,
// later pages do not; lists that are gone, or another user's, are not offered.
TEST_F(SearchTest, RecentListsAreTheListsOpenedLast) {
  // Four lists are made; the "Gone" folder is opened and then deleted, so it must not be offered.
  const std::string folder = post("/group/new", {{"groupName", "Bread"}}, token_).data()["groupId"];
  const std::string gone = post("/group/new", {{"groupName", "Gone"}}, token_).data()["groupId"];
  const std::string tag = post("/v2/tag/new", {{"linkedName", "baking"}}, token_).data().back()["tagID"];
  const std::string smart =
      post("/v2/aisearch/new", {{"name", "Starred"}, {"showStarTarget", "1"}}, token_).data()["idStr"];
  ASSERT_FALSE(folder.empty() || tag.empty() || smart.empty());
  const auto open = [&](const std::string& path, const Fields& query) {
    ASSERT_EQ(get(path, query, token_).code(), 200) << path;
  };
  open("/v2/search_engine/query", {{"groupId", gone}});
  open("/v2/search_engine/query", {{"groupId", folder}});
  open("/v2/search_engine/my", {{"tagId", tag}});
  open("/v2/search_engine/my/aisearch", {{"aisearchId", smart}});
  open("/v2/search_engine/query", {{"groupId", folder}, {"page", "2"}});  // scrolling is not opening
  open("/v2/search_engine/query", {});                                    // nor is a list of no list
  // Deleting after opening checks that stale entries are filtered when listed, not only when
  // recorded.
  ASSERT_EQ(post("/group/delete/" + gone, {}, token_).code(), 200);

  const auto lists = get("/search_engine/keyword/list", {}, token_).data()["content"];
  std::vector<std::tuple<int, std::string, std::string>> offered;
  for (const auto& list : lists) offered.emplace_back(list["type"], list["id"], list["name"]);
  // Most recently opened first: the smart list, then the tag, then the folder. The folder's page-2
  // visit did not move it up.
  EXPECT_EQ(offered, (std::vector<std::tuple<int, std::string, std::string>>{
                         {3, smart, "Starred"}, {5, tag, "baking"}, {4, folder, "Bread"}}));
  // A second user, with no lists opened, is offered nothing from the first user's history.
  EXPECT_TRUE(get("/search_engine/keyword/list", {}, signIn("other@example.org")).data()["content"].empty());
}

}  // namespace
}  // namespace vantu::testing
