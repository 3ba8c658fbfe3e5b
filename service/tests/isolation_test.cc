// A second user sees and touches nothing of the first, in every family.
#include "tests/harness.h"

namespace vantu::testing {
namespace {

// SetUp gives the first user something in every family the tests probe. This is a private folder,
// a starred and tagged card in it, a second card with the same address, a memo in the recycle bin,
// and one visit. The intruder signs in only afterwards, so every id the intruder uses names real
// data of the owner.
class IsolationTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    folder_ = post("/group/new", {{"groupName", "Private"}}, token_).data()["groupId"];
    // The tag "hidden" is created by name as the card is saved; its id is read back from the
    // card's detail afterwards.
    card_ = addCard(token_, {{"targetURL", "https://secret.org/plan"},
                             {"title", "Secret plan"},
                             {"groupId", folder_},
                             {"starTarget", "true"},
                             {"isTagNames", "true"},
                             {"tagsStr", "hidden"}});
    (void)addCard(token_, {{"targetURL", "https://secret.org/plan"}, {"title", "Secret plan"}});
    // Type 2 with content makes a memo. It is deleted at once so that the recycle routes hold
    // something of the owner's.
    binned_ = addCard(token_, {{"type", "2"}, {"content", "secret memo"}});
    ASSERT_EQ(post("/search_engine/delete/" + binned_, {}, token_).code(), 200);
    // One visit gives the card a visitCount of 1 and puts it in the visit list.
    ASSERT_EQ(post("/bookmarks/visit/" + card_, {}, token_).code(), 200);
    tag_ = get("/v4/bookmark/detail", {{"bookmarkId", card_}}, token_).data()["tags"][0]["tagID"];
    other_ = signIn("intruder@example.org");
  }
  std::string folder_, card_, binned_, tag_, other_;
};

TEST_F(IsolationTest, ReadsFindNothing) {
  // Each listing answers 200 with empty data for the intruder rather than an error.
  for (const char* path : {"/v2/search_engine/my", "/v2/search_engine/query", "/v2/search_engine/inbox",
                           "/search_engine/today", "/search_engine/recycle/list", "/search_engine/visit/list"}) {
    auto reply = get(path, {}, other_);
    EXPECT_EQ(reply.code(), 200) << path;
    EXPECT_TRUE(reply.data().empty()) << path;
  }
  EXPECT_TRUE(get("/v2/search_engine/my", {{"tagId", tag_}}, other_).data().empty());
  EXPECT_TRUE(get("/search", {{"keyword", "secret"}}, other_).data().empty());
  EXPECT_TRUE(get("/card/search", {{"keyword", "secret"}}, other_).data().empty());
  EXPECT_TRUE(get("/bookmark/search", {{"keyword", "secr"}}, other_).data().empty());
  EXPECT_TRUE(get("/v2/search_engine/duplicate", {{"type", "0"}}, other_).data().empty());
  EXPECT_EQ(get("/v2/group/my", {}, other_).data().size(), 1u);  // only their own inbox
  EXPECT_EQ(get("/group/my/other", {}, other_).data()["allSize"], 0);
  EXPECT_EQ(get("/search_engine/my/archive/count", {}, other_).data(), 0);
  // A direct lookup by the owner's card id gets 404. Naming the owner's folder gets -2004, and
  // using the card as a paging cursor gets 400.
  EXPECT_EQ(get("/v4/bookmark/detail", {{"bookmarkId", card_}}, other_).code(), 404);
  EXPECT_EQ(get("/card/content/withMarks", {{"cardId", card_}}, other_).code(), 404);
  EXPECT_EQ(get("/v2/search_engine/my", {{"groupId", folder_}}, other_).code(), -2004);
  EXPECT_EQ(get("/group/search_engine/all", {{"groupId", folder_}}, other_).code(), -2004);
  EXPECT_EQ(get("/v2/search_engine/my", {{"lastBookmarkId", card_}}, other_).code(), 400);
  // The intruder's session still reports the intruder's own address.
  EXPECT_EQ(get("/userInfo", {}, other_).data()["email"], "intruder@example.org");
}

TEST_F(IsolationTest, WritesChangeNothing) {
  // Batch routes given the owner's ids answer with a changed count of 0, while single-id routes
  // answer 404.
  const auto refs = cardRefs({card_});
  const auto binned = cardRefs({binned_});
  EXPECT_EQ(post("/v3/search_engine/update", {{"userSearchEngineID", card_}, {"title", "mine"}}, other_).code(), 404);
  EXPECT_EQ(post("/search_engine/delete/" + card_, {}, other_).code(), 404);
  EXPECT_EQ(post("/bookmarks/visit/" + card_, {}, other_).code(), 404);
  EXPECT_EQ(post("/search_engines/updateToStarTarget", {{"starTarget", "false"}, {"searchEngines", refs}}, other_)
                .data()["changed"],
            0);
  EXPECT_EQ(post("/search_engines/updateToArchiving", {{"archiving", "true"}, {"searchEngines", refs}}, other_)
                .data()["changed"],
            0);
  EXPECT_EQ(post("/search_engines/delete", {{"searchEngines", refs}}, other_).data()["changed"], 0);
  EXPECT_EQ(post("/bookmarks/visitAll", {{"searchEngines", refs}}, other_).data()["changed"], 0);
  EXPECT_EQ(post("/search_engine/recycle/recover/" + binned_, {}, other_).code(), 404);
  EXPECT_EQ(post("/search_engines/recycle/recover", {{"searchEngines", binned}}, other_).data()["changed"], 0);
  EXPECT_EQ(post("/search_engines/recycle/clean", {{"searchEngines", binned}}, other_).data()["changed"], 0);
  EXPECT_EQ(post("/search_engine/recycle/all/clean", {}, other_).data()["changed"], 0);
  // The reply lists the cards whose tags changed; an empty list means the owner's tag stayed on
  // the card.
  EXPECT_EQ(post("/v2/search_engines/updateTagsForName", {{"searchEngineIds", card_}, {"deleteTagIds", tag_}}, other_)
                .data()["searchEngines"]
                .size(),
            0u);
  // Their own card cannot be put into our folder, nor given our tag.
  const auto theirs = addCard(other_, {{"targetURL", "https://theirs.org"}});
  // Any attempt to place a card or subfolder in the owner's folder, or to rename, delete, empty or
  // move it, is answered with -2004.
  EXPECT_EQ(post("/search_engines/moveToGroup/" + folder_, {{"searchEngines", cardRefs({theirs})}}, other_).code(),
            -2004);
  EXPECT_EQ(post("/v2/search_engine/new", {{"targetURL", "https://x.org"}, {"groupId", folder_}}, other_).code(),
            -2004);
  EXPECT_EQ(post("/v3/search_engine/update", {{"userSearchEngineID", theirs}, {"groupId", folder_}}, other_).code(),
            -2004);
  EXPECT_EQ(post("/group/update", {{"groupId", folder_}, {"groupName", "Taken"}}, other_).code(), -2004);
  EXPECT_EQ(post("/group/delete/" + folder_, {}, other_).code(), -2004);
  EXPECT_EQ(post("/group/moveSearchEnginesOut/" + folder_, {}, other_).code(), -2004);
  EXPECT_EQ(post("/group/new", {{"groupName", "Sub"}, {"parentGroupId", folder_}}, other_).code(), -2004);
  // The move route takes a JSON array of moves. A single entry naming the owner's folder with a
  // null parent is enough to be refused.
  EXPECT_EQ(post("/group/move/another",
                 {{"toGroups", json::array({{{"groupId", folder_}, {"parentGroupId", nullptr}}}).dump()}}, other_)
                .code(),
            -2004);
  // Same folder name is fine for another user.
  EXPECT_EQ(post("/group/new", {{"groupName", "Private"}}, other_).code(), 200);

  // Everything of the first user is as it was.
  auto card = get("/v4/bookmark/detail", {{"bookmarkId", card_}}, token_).data();
  // Each field checked here was the target of one of the intruder's writes above.
  EXPECT_EQ(card["title"], "Secret plan");
  EXPECT_EQ(card["starTarget"], true);
  EXPECT_EQ(card["archiving"], false);
  EXPECT_EQ(card["groupId"], folder_);
  EXPECT_EQ(card["visitCount"], 1);
  EXPECT_EQ(card["tags"].size(), 1u);
  EXPECT_EQ(get("/search_engine/recycle/list", {}, token_).data().size(), 1u);
  // Index 1 is used because the first entry of each user's folder list is the inbox, as the
  // intruder's one-entry list shows.
  EXPECT_EQ(get("/v2/group/my", {}, token_).data()[1]["groupName"], "Private");
}

TEST_F(IsolationTest, ChangePollIsPerUser) {
  const auto before = get("/bookmark/syncReady", {}, token_).data()["serverUpdateTime"];
  (void)addCard(other_, {{"targetURL", "https://theirs.org"}});
  // Another user's new card must leave the owner's serverUpdateTime exactly as it was.
  EXPECT_EQ(get("/bookmark/syncReady", {}, token_).data()["serverUpdateTime"], before);
}

}  // namespace
}  // namespace vantu::testing
