// Card lists: cursor and page paging, every filter, and the folder checks.
#include <set>

#include "tests/harness.h"

namespace vantu::testing {
namespace {

using CardListsTest = ServiceTest;

// Collects userSearchEngineID from each row in list order.
std::vector<std::string> ids(const json& cards) {
  std::vector<std::string> out;
  for (const auto& card : cards) out.push_back(card["userSearchEngineID"]);
  return out;
}

// Walks a list to its end the way the client does, collecting every id.
std::vector<std::string> walk(ServiceTest& test, const std::function<Reply(const Fields&)>& fetch, bool byCursor,
                              Fields base, std::int64_t* total = nullptr) {
  std::vector<std::string> seen;
  // Stops at the first empty page, or after 99 pages; in cursor mode each request after the first
  // also passes the last id seen as lastBookmarkId.
  for (int page = 1; page < 100; ++page) {
    Fields query = base;
    query.emplace("page", std::to_string(page));
    if (byCursor && !seen.empty()) query.emplace("lastBookmarkId", seen.back());
    auto reply = fetch(query);
    EXPECT_EQ(reply.code(), 200) << reply.body;
    // total ends with the last page's totalCounts, or -1 when it is missing.
    if (total) *total = reply.body.value("totalCounts", -1);
    auto batch = ids(reply.data());
    if (batch.empty()) break;
    seen.insert(seen.end(), batch.begin(), batch.end());
  }
  (void)test;
  return seen;
}

class PagingTest : public CardListsTest {
 protected:
  void SetUp() override {
    CardListsTest::SetUp();
    for (int i = 0; i < 70; ++i) {
      char title[16];
      // 37 and 70 share no factor, so titles t00 to t69 each occur once, out of order: i = 1 gives
      // t37, i = 2 gives t04.
      std::snprintf(title, sizeof title, "t%02d", (i * 37) % 70);  // titles out of creation order
      created_.push_back(addCard(token_, {{"targetURL", "https://e.org/" + std::to_string(i)}, {"title", title}}));
    }
  }
  std::vector<std::string> created_;
};

TEST_F(PagingTest, CursorPagesNeitherSkipNorRepeat) {
  for (bool asc : {false, true}) {
    std::int64_t total = 0;
    auto seen = walk(
        *this, [&](const Fields& q) { return get("/v2/search_engine/my", q, token_); }, true,
        {{"asc", asc ? "true" : "false"}}, &total);
    // The default order is newest first, so the descending walk must equal created_ reversed.
    EXPECT_EQ(total, 70);
    auto expected = created_;
    if (!asc) std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected) << "asc=" << asc;
  }
  auto first = get("/v2/search_engine/inbox", {}, token_);
  EXPECT_EQ(first.data().size(), 30u);
  // 70 cards at 30 a page make 3 pages.
  EXPECT_EQ(first.body["pageCount"], 3);
}

TEST_F(PagingTest, CursorSurvivesItsCardBeingDeleted) {
  auto page1 = ids(get("/v2/search_engine/my", {}, token_).data());
  ASSERT_EQ(post("/search_engine/delete/" + page1.back(), {}, token_).code(), 200);
  auto page2 = ids(get("/v2/search_engine/my", {{"lastBookmarkId", page1.back()}}, token_).data());
  ASSERT_FALSE(page2.empty());
  // Page 1 holds the 30 newest, created_[69] down to created_[40]; after created_[40] is deleted,
  // paging from its id still starts at created_[39], which is created_[70 - 31].
  EXPECT_EQ(page2.front(), created_[70 - 31]);
  // An id that never existed is refused with 400 rather than treated as the start.
  EXPECT_EQ(get("/v2/search_engine/my", {{"lastBookmarkId", "999999"}}, token_).code(), 400);
}

TEST_F(PagingTest, QueryPagesInTitleOrder) {
  for (bool asc : {true, false}) {
    // This route pages by page number only; title order with no skips or repeats shows as 70
    // distinct ids starting at t00 or t69.
    auto seen = walk(*this, [&](const Fields& q) { return get("/v2/search_engine/query", q, token_); }, false,
                     {{"orderType", "1"}, {"asc", asc ? "true" : "false"}});
    ASSERT_EQ(seen.size(), 70u);
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), 70u);
    auto firstTitle = get("/v4/bookmark/detail", {{"bookmarkId", seen.front()}}, token_).data()["title"];
    EXPECT_EQ(firstTitle, asc ? "t00" : "t69");
  }
}

TEST_F(CardListsTest, FiltersNarrowTheList) {
  const std::string folder = post("/group/new", {{"groupName", "F"}}, token_).data()["groupId"];
  const std::string page = addCard(token_, {{"targetURL", "https://plain.org"}, {"title", "Plain page"}});
  const std::string article = addCard(token_, {{"type", "0"},
                                               {"targetURL", "https://article.org/read"},
                                               {"title", "Article"},
                                               {"content", "<p>Body</p>"},
                                               {"isTagNames", "true"},
                                               {"tagsStr", "Reading/Books"}});
  const std::string memo = addCard(
      token_,
      {{"type", "2"}, {"content", "memo"}, {"starTarget", "true"}, {"isTagNames", "true"}, {"tagsStr", "Reading"}});
  const std::string clip = addCard(token_, {{"type", "1"}, {"content", "<b>clip</b>"}, {"groupId", folder}});
  const std::string archived = addCard(token_, {{"targetURL", "https://old.org"}, {"title", "Old"}});
  // cardRefs builds the searchEngines value the archiving route expects.
  ASSERT_EQ(post("/search_engines/updateToArchiving", {{"archiving", "true"}, {"searchEngines", cardRefs({archived})}},
                 token_)
                .code(),
            200);
  const auto detail = get("/v4/bookmark/detail", {{"bookmarkId", article}}, token_).data();
  // Saving "Reading/Books" puts Books under Reading, which the "tag with its children" case relies
  // on.
  const std::string books = detail["tags"][0]["tagID"];
  const std::string reading = get("/v4/bookmark/detail", {{"bookmarkId", memo}}, token_).data()["tags"][0]["tagID"];

  struct Case {
    const char* name;
    Fields query;
    std::set<std::string> expected;
  };
  // The archived card shows only in the archived case; two tag ids must both match; an empty tagId
  // means untagged; "%" matches nothing.
  const Case cases[] = {
      {"everything live", {}, {page, article, memo, clip}},
      {"memos", {{"filters", "2"}}, {memo}},
      {"links and clips", {{"filters", "1,0"}}, {page, article, clip}},
      {"articles only", {{"filters", "0"}, {"isArticle", "true"}}, {article}},
      {"plain pages only", {{"filters", "0"}, {"isArticle", "false"}}, {page}},
      {"starred", {{"starTarget", "true"}}, {memo}},
      {"folder", {{"groupId", folder}}, {clip}},
      {"tag with its children", {{"tagId", reading}}, {article, memo}},
      {"child tag", {{"tagId", books}}, {article}},
      {"two tags", {{"tagId", reading + "," + books}}, {article}},
      {"untagged", {{"tagId", ""}}, {page, clip}},
      {"keyword anywhere", {{"keyword", "article.org"}}, {article}},
      {"keyword in title", {{"keyword", "page"}, {"fieldType", "0"}}, {page}},
      {"keyword in address", {{"keyword", "plain"}, {"fieldType", "1"}}, {page}},
      {"like wildcards are literal", {{"keyword", "%"}}, {}},
      {"archived", {{"archiving", "true"}}, {archived}},
      {"smart folder id accepted", {{"aisearchId", "1"}}, {page, article, memo, clip}},
  };
  for (const auto& c : cases) {
    auto reply = get("/v2/search_engine/my", c.query, token_);
    ASSERT_EQ(reply.code(), 200) << c.name << reply.body;
    auto got = ids(reply.data());
    EXPECT_EQ(std::set<std::string>(got.begin(), got.end()), c.expected) << c.name;
    // totalCounts counts the filtered cards, not the whole library.
    EXPECT_EQ(reply.body["totalCounts"], c.expected.size()) << c.name;
  }
  // The inbox holds the cards in no folder; today holds today's cards.
  auto inbox = ids(get("/v2/search_engine/inbox", {}, token_).data());
  // The inbox skips the clip in the folder and the archived card.
  EXPECT_EQ(std::set<std::string>(inbox.begin(), inbox.end()), (std::set<std::string>{page, article, memo}));
  EXPECT_EQ(get("/search_engine/today", {}, token_).data().size(), 4u);
  EXPECT_EQ(get("/search_engine/today/query", {{"orderType", "2"}}, token_).data().size(), 4u);
  EXPECT_EQ(get("/group/search_engine/all", {{"groupId", folder}}, token_).data().size(), 1u);
  // List rows carry a memo's text but leave an article's body to the detail.
  const auto all = get("/v2/search_engine/my", {}, token_);
  for (const auto& card : all.data()) {
    if (card["userSearchEngineID"] == memo) {
      EXPECT_EQ(card["content"], "memo");
    }
    if (card["userSearchEngineID"] == article) {
      // An article's row leaves content empty but sets hasContent, so the body is fetched through
      // the detail route.
      EXPECT_EQ(card["content"], "");
      EXPECT_EQ(card["hasContent"], true);
    }
  }
}

TEST_F(CardListsTest, MissingOrArchivedFolderIsMinus2004) {
  const std::string folder = post("/group/new", {{"groupName", "Gone soon"}}, token_).data()["groupId"];
  (void)addCard(token_, {{"targetURL", "https://x.org"}, {"groupId", folder}});
  ASSERT_EQ(post("/group/update", {{"groupId", folder}, {"archiving", "true"}}, token_).code(), 200);
  // An archived folder gives -2004 on both list routes unless archiving is requested.
  EXPECT_EQ(get("/v2/search_engine/my", {{"groupId", folder}}, token_).code(), -2004);
  EXPECT_EQ(get("/v2/search_engine/query", {{"groupId", folder}}, token_).code(), -2004);
  // The archive view still opens an archived folder.
  EXPECT_EQ(get("/v2/search_engine/my", {{"groupId", folder}, {"archiving", "true"}}, token_).code(), 200);
  EXPECT_EQ(get("/v2/search_engine/my", {{"groupId", "999999"}}, token_).code(), -2004);
  // The smart-folder route refuses an id it does not know with the same -2004.
  EXPECT_EQ(get("/v2/search_engine/my/aisearch", {{"aisearchId", "5"}}, token_).code(), -2004);
}

}  // namespace
}  // namespace vantu::testing
