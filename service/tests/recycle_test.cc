// The recycle bin: paged list, recover one and many, clean many and all.
#include "tests/harness.h"

namespace vantu::testing {
namespace {

using RecycleTest = ServiceTest;

// Thirty-five cards are deleted at once. The bin pages by 30, giving pageCount 2 and 5 cards on
// page 2.
TEST_F(RecycleTest, DeleteRecoverAndClean) {
  std::vector<std::string> cards;
  for (int i = 0; i < 35; ++i) cards.push_back(addCard(token_, {{"targetURL", "https://r.org/" + std::to_string(i)}}));
  json refs = json::array();
  for (const auto& id : cards) refs.push_back({{"userSearchEngineID", id}});
  ASSERT_EQ(post("/search_engines/delete", {{"searchEngines", refs.dump()}}, token_).data()["changed"], 35);

  auto first = get("/search_engine/recycle/list", {}, token_);
  EXPECT_EQ(first.data().size(), 30u);
  EXPECT_EQ(first.body["pageCount"], 2);
  EXPECT_EQ(first.body["totalCounts"], 35);
  EXPECT_EQ(get("/search_engine/recycle/list", {{"page", "2"}}, token_).data().size(), 5u);
  EXPECT_FALSE(first.data()[0]["deleteTime"].get<std::string>().empty());

  ASSERT_EQ(post("/search_engine/recycle/recover/" + cards[0], {}, token_).code(), 200);
  // A recovered card is no longer in the bin, so recovering it again gives 404.
  EXPECT_EQ(post("/search_engine/recycle/recover/" + cards[0], {}, token_).code(), 404);
  EXPECT_EQ(post("/search_engines/recycle/recover", {{"searchEngines", cardRefs({cards[1], cards[2]})}}, token_)
                .data()["changed"],
            2);
  // The three recovered cards are counted again among the user's cards.
  EXPECT_EQ(get("/group/my/other", {}, token_).data()["allSize"], 3);

  // Cleaning only touches cards in the bin.
  EXPECT_EQ(post("/search_engines/recycle/clean", {{"searchEngines", cardRefs({cards[0], cards[3]})}}, token_)
                .data()["changed"],
            1);
  // cards[0] was recovered, so cleaning counts only cards[3]: 35 − 3 − 1 leaves 31 in the bin for
  // the full clean.
  EXPECT_EQ(get("/search_engine/recycle/list", {}, token_).body["totalCounts"], 31);
  EXPECT_EQ(post("/search_engine/recycle/all/clean", {}, token_).data()["changed"], 31);
  EXPECT_TRUE(get("/search_engine/recycle/list", {}, token_).data().empty());
  // The recovered card is still readable after the bin is emptied.
  EXPECT_EQ(get("/v4/bookmark/detail", {{"bookmarkId", cards[0]}}, token_).code(), 200);
}

}  // namespace
}  // namespace vantu::testing
