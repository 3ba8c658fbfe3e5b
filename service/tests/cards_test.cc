// One card at a time and in batches: create, read, change, visit, duplicates, counts.
#include "tests/harness.h"

namespace vantu::testing {
namespace {

using CardsTest = ServiceTest;

// Keeps the tags in the order the reply lists them, so comparisons also check tag order.
std::vector<std::string> tagNames(const json& card) {
  std::vector<std::string> names;
  for (const auto& tag : card["tags"]) names.push_back(tag["name"]);
  return names;
}

TEST_F(CardsTest, CreateKeepsEveryFieldAndTagsByName) {
  // The tag string holds an empty entry and trailing slashes. The card must end up with just
  // "Reading/Books" and "later".
  auto reply = post("/v2/search_engine/new",
                    {{"type", "0"},
                     {"targetURL", "https://example.org/a"},
                     {"title", "A page"},
                     {"description", "about a"},
                     {"starTarget", "true"},
                     {"cover", "covers/a.png"},
                     {"coverOriginal", "https://example.org/a.png"},
                     {"isTagNames", "true"},
                     {"tagsStr", "Reading/Books,,later//"}},
                    token_);
  ASSERT_EQ(reply.code(), 200) << reply.body;
  const auto id = reply.data()["userSearchEngineID"].get<std::string>();
  auto card = get("/v4/bookmark/detail", {{"bookmarkId", id}}, token_).data();
  EXPECT_EQ(card["type"], 0);
  EXPECT_EQ(card["title"], "A page");
  EXPECT_EQ(card["description"], "about a");
  EXPECT_EQ(card["targetURL"], "https://example.org/a");
  EXPECT_EQ(card["cover"], "covers/a.png");
  EXPECT_EQ(card["starTarget"], true);
  EXPECT_EQ(card["archiving"], false);
  EXPECT_EQ(tagNames(card), (std::vector<std::string>{"Reading/Books", "later"}));
  // A card created without groupId lands in the first folder that /v2/group/my returns.
  EXPECT_EQ(card["groupId"], get("/v2/group/my", {}, token_).data()[0]["groupId"]);
  // Only the length of the timestamp is checked, against a pattern with milliseconds and an
  // offset.
  EXPECT_EQ(card["createTime"].get<std::string>().size(), std::string("2026-01-01T00:00:00:000+00:00").size());

  // 3000 characters of CJK text is about 27 KB once form-encoded.
  std::string longMemo;
  for (int i = 0; i < 3000; ++i) longMemo += "记";
  // Exactly 3000 characters is accepted and stored unchanged; 3001 is refused in the next test.
  const std::string full = addCard(token_, {{"type", "2"}, {"content", longMemo}});
  EXPECT_EQ(get("/v4/bookmark/detail", {{"bookmarkId", full}}, token_).data()["content"], longMemo);
  const std::string memo = addCard(token_, {{"type", "2"}, {"content", "a memo"}});
  // A memo read with its marks returns the text and an empty list of marks.
  auto content = get("/card/content/withMarks", {{"cardId", memo}}, token_).data();
  EXPECT_EQ(content["content"], "a memo");
  EXPECT_TRUE(content["marks"].empty());
  // The file card's key is sent as resourceUrl and comes back as resourceURL.
  const std::string file = addCard(token_, {{"type", "6"}, {"title", "report.pdf"}, {"resourceUrl", "files/ab12"}});
  EXPECT_EQ(get("/v4/bookmark/detail", {{"bookmarkId", file}}, token_).data()["resourceURL"], "files/ab12");
}

TEST_F(CardsTest, CreateRefusesIncompleteCards) {
  struct Case {
    const char* name;
    Fields fields;
    int code;
  };
  // Bad input is refused with HTTP 400; an unknown folder gets the reply code -2004 instead.
  const Case cases[] = {
      {"link without address", {{"type", "0"}, {"title", "x"}}, 400},
      {"memo without text", {{"type", "2"}}, 400},
      {"memo over 3000", {{"type", "2"}, {"content", std::string(3001, 'm')}}, 400},
      {"file without key", {{"type", "3"}}, 400},
      {"unknown type", {{"type", "7"}, {"targetURL", "https://x.org"}}, 400},
      {"missing folder", {{"targetURL", "https://x.org"}, {"groupId", "999999"}}, -2004},
      {"bad tag", {{"targetURL", "https://x.org"}, {"isTagNames", "true"}, {"tagsStr", std::string(31, 't')}}, 400},
  };
  for (const auto& c : cases) EXPECT_EQ(post("/v2/search_engine/new", c.fields, token_).code(), c.code) << c.name;
  // No refused request stored a card, so the all-cards count stays at zero.
  EXPECT_EQ(get("/group/my/other", {}, token_).data()["allSize"], 0);
}

TEST_F(CardsTest, UpdateChangesOnlyWhatIsSent) {
  const std::string folder = post("/group/new", {{"groupName", "Work"}}, token_).data()["groupId"];
  const std::string id = addCard(token_, {{"targetURL", "https://example.org"},
                                          {"title", "Old"},
                                          {"starTarget", "true"},
                                          {"groupId", folder},
                                          {"isTagNames", "true"},
                                          {"tagsStr", "keep"}});
  // Only the title is sent, so the star, folder and tag stay as they were.
  auto updated = post("/v3/search_engine/update", {{"userSearchEngineID", id}, {"title", "New"}}, token_);
  ASSERT_EQ(updated.code(), 200);
  EXPECT_EQ(updated.data()["title"], "New");
  EXPECT_EQ(updated.data()["starTarget"], true);
  EXPECT_EQ(updated.data()["groupId"], folder);
  EXPECT_EQ(tagNames(updated.data()), std::vector<std::string>{"keep"});

  // linkedTagNames replaces the tags, creating missing ones; an empty groupId is the inbox.
  const std::string linked = R"([{"name":"Reading","link":{"name":"Papers"}},{"name":"fresh"}])";
  // Sending starTarget false clears the star, while the title set earlier is kept.
  updated =
      post("/v3/search_engine/update",
           {{"userSearchEngineID", id}, {"linkedTagNames", linked}, {"groupId", ""}, {"starTarget", "false"}}, token_);
  ASSERT_EQ(updated.code(), 200) << updated.body;
  EXPECT_EQ(tagNames(updated.data()), (std::vector<std::string>{"Reading/Papers", "fresh"}));
  EXPECT_EQ(updated.data()["starTarget"], false);
  EXPECT_EQ(updated.data()["title"], "New");
  EXPECT_NE(updated.data()["groupId"], folder);

  // A tag entry without a name is refused. An unknown card gives 404, and an unknown folder gives
  // -2004 on update too.
  EXPECT_EQ(post("/v3/search_engine/update", {{"userSearchEngineID", id}, {"linkedTagNames", "[{\"link\":1}]"}}, token_)
                .code(),
            400);
  EXPECT_EQ(post("/v3/search_engine/update", {{"userSearchEngineID", "424242"}, {"title", "x"}}, token_).code(), 404);
  EXPECT_EQ(post("/v3/search_engine/update", {{"userSearchEngineID", id}, {"groupId", "424242"}}, token_).code(),
            -2004);
}

TEST_F(CardsTest, BatchStarArchiveMoveDeleteAndRetag) {
  const std::string a = addCard(token_, {{"targetURL", "https://a.org"}});
  const std::string b = addCard(token_, {{"targetURL", "https://b.org"}, {"isTagNames", "true"}, {"tagsStr", "old"}});
  const std::string folder = post("/group/new", {{"groupName", "Box"}}, token_).data()["groupId"];

  // changed counts the cards that were updated, here both of them.
  EXPECT_EQ(
      post("/search_engines/updateToStarTarget", {{"starTarget", "true"}, {"searchEngines", cardRefs({a, b})}}, token_)
          .data()["changed"],
      2);
  EXPECT_EQ(get("/group/my/other", {}, token_).data()["starSize"], 2);
  // A star request without starTarget is refused.
  EXPECT_EQ(post("/search_engines/updateToStarTarget", {{"searchEngines", cardRefs({a})}}, token_).code(), 400);

  ASSERT_EQ(post("/search_engines/moveToGroup/" + folder, {{"searchEngines", cardRefs({a})}}, token_).code(), 200);
  EXPECT_EQ(get("/v4/bookmark/detail", {{"bookmarkId", a}}, token_).data()["groupId"], folder);
  EXPECT_EQ(post("/search_engines/moveToGroup/999999", {{"searchEngines", cardRefs({a})}}, token_).code(), -2004);

  ASSERT_EQ(post("/search_engines/updateToArchiving", {{"archiving", "true"}, {"searchEngines", cardRefs({b})}}, token_)
                .code(),
            200);
  // The archived card leaves the all-cards count and joins the archive count.
  EXPECT_EQ(get("/search_engine/my/archive/count", {}, token_).data(), 1);
  EXPECT_EQ(get("/group/my/other", {}, token_).data()["allSize"], 1);

  // Removes b's "old" tag by its id and adds "new" to both cards. a had no tags, so both end with
  // only "new".
  auto retagged =
      post("/v2/search_engines/updateTagsForName",
           {{"searchEngineIds", a + "," + b},
            {"deleteTagIds", get("/v4/bookmark/detail", {{"bookmarkId", b}}, token_).data()["tags"][0]["tagID"]},
            {"addLinkedTagNames", R"([{"name":"new"}])"}},
           token_);
  ASSERT_EQ(retagged.code(), 200) << retagged.body;
  ASSERT_EQ(retagged.data()["searchEngines"].size(), 2u);
  for (const auto& card : retagged.data()["searchEngines"]) EXPECT_EQ(tagNames(card), std::vector<std::string>{"new"});

  ASSERT_EQ(post("/search_engine/delete/" + a, {}, token_).code(), 200);
  // A second delete of the same card, or reading it afterwards, gives 404.
  EXPECT_EQ(post("/search_engine/delete/" + a, {}, token_).code(), 404);
  EXPECT_EQ(get("/v4/bookmark/detail", {{"bookmarkId", a}}, token_).code(), 404);
  // Only b is still live, so the batch delete reports one change.
  EXPECT_EQ(post("/search_engines/delete", {{"searchEngines", cardRefs({a, b})}}, token_).data()["changed"], 1);
}

TEST_F(CardsTest, VisitsAndHistory) {
  const std::string a = addCard(token_, {{"targetURL", "https://a.org"}});
  const std::string b = addCard(token_, {{"targetURL", "https://b.org"}});
  EXPECT_TRUE(get("/search_engine/visit/list", {}, token_).data().empty());
  ASSERT_EQ(post("/bookmarks/visit/" + a, {}, token_).code(), 200);
  // visitAll records visits for a batch, and each recorded visit adds one history entry.
  ASSERT_EQ(post("/bookmarks/visitAll", {{"searchEngines", cardRefs({b})}}, token_).code(), 200);
  auto history = get("/search_engine/visit/list", {}, token_).data();
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(get("/v4/bookmark/detail", {{"bookmarkId", a}}, token_).data()["visitCount"], 1);
  // Both visited cards show in the keyword list's bookmark part.
  EXPECT_EQ(get("/search_engine/keyword/list", {}, token_).data()["bookmark"].size(), 2u);
  ASSERT_EQ(post("/search_engine/visit/clean", {}, token_).code(), 200);
  EXPECT_TRUE(get("/search_engine/visit/list", {}, token_).data().empty());
  // Cleaning the history does not make a card unread again.
  EXPECT_EQ(get("/v4/bookmark/detail", {{"bookmarkId", a}}, token_).data()["visitCount"], 1);
  // Visiting an unknown card gives 404; the history list is empty at the end.
  EXPECT_EQ(post("/bookmarks/visit/999999", {}, token_).code(), 404);
  EXPECT_TRUE(get("/visitHistory/list", {}, token_).data().empty());
}

TEST_F(CardsTest, DuplicatesByAddressAndTitle) {
  const std::string a1 = addCard(token_, {{"targetURL", "https://dup.org"}, {"title", "One"}});
  const std::string a2 = addCard(token_, {{"targetURL", "https://dup.org"}, {"title", "Two"}});
  const std::string a3 = addCard(token_, {{"targetURL", "https://dup.org"}, {"title", "Same"}});
  const std::string b1 = addCard(token_, {{"targetURL", "https://other.org"}, {"title", "Same"}});
  (void)addCard(token_, {{"targetURL", "https://single.org"}, {"title", "Single"}});
  (void)addCard(token_, {{"type", "2"}, {"content", "memo one"}});
  (void)addCard(token_, {{"type", "2"}, {"content", "memo two"}});

  // Three cards share an address. Memos have none and are not grouped, and single.org stands
  // alone, so the address reply lists exactly that group.
  auto byAddress = get("/v2/search_engine/duplicate", {{"type", "0"}, {"detail", "true"}}, token_).data();
  ASSERT_EQ(byAddress.size(), 3u);
  // Newest change first within the group.
  EXPECT_EQ(byAddress[0]["userSearchEngineID"], a3);
  EXPECT_EQ(byAddress[2]["userSearchEngineID"], a1);
  auto byTitle = get("/v2/search_engine/duplicate", {{"type", "1"}, {"detail", "true"}}, token_).data();
  // Only a3 and b1 share a title. b1 was added after a3, so it comes first.
  ASSERT_EQ(byTitle.size(), 2u);
  EXPECT_EQ(byTitle[0]["userSearchEngineID"], b1);
  (void)a2;
}

TEST_F(CardsTest, CountsAndChangePoll) {
  const std::string folder = post("/group/new", {{"groupName", "F"}}, token_).data()["groupId"];
  auto before = get("/bookmark/syncReady", {}, token_).data()["serverUpdateTime"];
  // With nothing changed, two polls return the same time.
  EXPECT_EQ(get("/bookmark/syncReady", {}, token_).data()["serverUpdateTime"], before);

  const std::string a = addCard(token_, {{"targetURL", "https://a.org"}, {"starTarget", "true"}});
  (void)addCard(token_, {{"targetURL", "https://b.org"}, {"groupId", folder}});
  const std::string c = addCard(token_, {{"targetURL", "https://c.org"}, {"groupId", folder}});
  auto after = get("/bookmark/syncReady", {}, token_).data()["serverUpdateTime"];
  EXPECT_NE(after, before);

  ASSERT_EQ(post("/search_engines/updateToArchiving", {{"archiving", "true"}, {"searchEngines", cardRefs({c})}}, token_)
                .code(),
            200);
  // Archiving also moves the poll time forward.
  EXPECT_NE(get("/bookmark/syncReady", {}, token_).data()["serverUpdateTime"], after);
  auto counts = get("/group/my/other", {}, token_).data();
  // a is the only active card in the inbox, since b is in the folder and c is archived. All and
  // today count a and b; only a is starred.
  EXPECT_EQ(counts["inboxSize"], 1);
  EXPECT_EQ(counts["allSize"], 2);
  EXPECT_EQ(counts["starSize"], 1);
  EXPECT_EQ(counts["todaySize"], 2);
  // c is the folder's one archived card. The inbox and the starred cards have none archived, while
  // today has c.
  EXPECT_EQ(get("/search_engine/my/archiving/count", {{"groupId", folder}}, token_).data(), 1);
  EXPECT_EQ(get("/search_engine/inbox/archiving/count", {}, token_).data(), 0);
  EXPECT_EQ(get("/search_engine/today/archiving/count", {}, token_).data(), 1);
  EXPECT_EQ(get("/search_engine/my/archiving/count", {{"starTarget", "true"}}, token_).data(), 0);
  // The folder is the second entry of the folder list and holds b alone, because c is archived.
  EXPECT_EQ(get("/v2/group/my", {}, token_).data()[1]["size"], 1);
  (void)a;
}

TEST_F(CardsTest, LegacyIdsMapOnlyWhenKnown) {
  // An unknown card id gives 404, while the folder type is refused outright with 400.
  EXPECT_EQ(get("/idMap/newId", {{"oldId", std::string(32, 'a')}, {"type", "card"}}, token_).code(), 404);
  EXPECT_EQ(get("/idMap/newId", {{"oldId", std::string(32, 'a')}, {"type", "folder"}}, token_).code(), 400);
}

TEST_F(CardsTest, SuggestsTheArticlesImagesAndTheTagsItMentions) {
  const std::string article =
      "<p>Sailing with knots</p><img src=\"https://img.example.org/a.jpg\">"
      "<IMG alt='x' SRC='https://img.example.org/b.png'><img src=\"https://img.example.org/a.jpg\">"
      "<img src=\"data:image/png;base64,AAAA\"><img data-src=\"https://img.example.org/lazy.jpg\">";
  const std::string id = addCard(token_, {{"targetURL", "https://example.org/sail"},
                                          {"title", "A sailing guide"},
                                          {"content", article},
                                          {"isTagNames", "true"},
                                          {"tagsStr", "Hobbies/Sailing"}});
  ASSERT_EQ(post("/v2/tag/new", {{"linkedName", "Knots"}}, token_).code(), 200);
  ASSERT_EQ(post("/v2/tag/new", {{"linkedName", "Gardening"}}, token_).code(), 200);

  // The expected covers keep the first time each address appears and skip data: URLs and data-src.
  // They accept upper-case tags and single quotes.
  auto covers = get("/search_engine/suggest/covers", {{"id", id}}, token_);
  ASSERT_EQ(covers.code(), 200) << covers.body;
  EXPECT_EQ(covers.data(), json::parse(R"([{"src":"https://img.example.org/a.jpg"},
                                            {"src":"https://img.example.org/b.png"}])"));
  // Sailing is mentioned but already carried; Gardening is not mentioned.
  auto tags = get("/search_engine/suggest/tags", {{"id", id}}, token_);
  ASSERT_EQ(tags.code(), 200) << tags.body;
  // "Knots" appears in the article text and is not on the card, so only it is suggested.
  EXPECT_EQ(tags.data(), json::parse(R"([{"name":"Knots"}])"));

  const std::string stranger = signIn("stranger@example.org");
  // Another user asking about this card gets 404, as if the card did not exist.
  EXPECT_EQ(get("/search_engine/suggest/covers", {{"id", id}}, stranger).code(), 404);
  EXPECT_EQ(get("/search_engine/suggest/tags", {{"id", id}}, stranger).code(), 404);
}

}  // namespace
}  // namespace vantu::testing
