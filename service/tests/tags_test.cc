// Tags: the tree by path, names among siblings, delete, merge, move and sort,
// with the card counts checked against the cards after every change.
#include "tests/harness.h"

namespace vantu::testing {
namespace {

// Fixture for the tag tests. Its helpers go through the inherited get and post with the signed-in
// token_, so each check reads the server's current state and nothing is cached between calls.
class TagsTest : public ServiceTest {
 protected:
  // The tag list by path.
  std::map<std::string, json> tags(const std::string& token = "") {
    // The map is keyed by full slash path, such as "a/c/d", so tests can look up nested tags by
    // path. Its size counts distinct paths.
    std::map<std::string, json> byPath;
    // An empty token argument falls back to the fixture's own user. Passing another token shows
    // that user's tags instead.
    const auto list = get("/v2/tag/list", {}, token.empty() ? token_ : token);
    for (const auto& tag : list.data()["tagList"]) {
      byPath[tag["path"]] = tag;
    }
    return byPath;
  }
  std::string create(const std::string& path, const std::string& parent = "") {
    // linkedName may be a whole path. Levels that do not exist yet are created below parentId, or
    // at the top when parentId is left out.
    Fields form{{"linkedName", path}};
    if (!parent.empty()) form.emplace("parentId", parent);
    auto reply = post("/v2/tag/new", form, token_);
    EXPECT_EQ(reply.code(), 200) << reply.body;
    // The reply lists every tag on the path, outermost first, so the last entry is the deepest
    // one. An empty reply yields "", which callers would then pass on as a top-level parent.
    return reply.data().empty() ? "" : reply.data().back().value("tagID", "");
  }
  std::string card(const std::string& tagsStr) {
    // With isTagNames set, tagsStr is a comma-separated list of tag paths, and missing tags are
    // created for the card. The card's id is returned.
    return addCard(token_, {{"type", "2"}, {"content", "memo"}, {"isTagNames", "true"}, {"tagsStr", tagsStr}});
  }
  std::vector<std::string> cardTags(const std::string& cardId) {
    std::vector<std::string> names;
    const auto detail = get("/v4/bookmark/detail", {{"bookmarkId", cardId}}, token_);
    for (const auto& tag : detail.data()["tags"]) {
      names.push_back(tag["name"]);
    }
    // Sorting makes comparisons with an expected vector independent of the order the detail reply
    // lists tags in.
    std::sort(names.begin(), names.end());
    return names;
  }
  // bookmarkCount and hasNoTagEngineCount against the cards themselves.
  void expectCountsTrue() {
    // perTag is indexed with operator[], so a listed tag that no card carries reads as 0 instead
    // of being absent. Its bookmarkCount must then be 0 too.
    std::map<std::string, int> perTag;
    int untagged = 0;
    const auto cards = get("/v2/search_engine/my", {}, token_).data();
    for (const auto& c : cards) {
      // A card with an empty tags array counts as untagged. A card with two tags adds one to each
      // of them.
      if (c["tags"].empty()) ++untagged;
      for (const auto& tag : c["tags"]) ++perTag[tag["tagID"]];
    }
    const auto list = get("/v2/tag/list", {}, token_).data();
    EXPECT_EQ(list["hasNoTagEngineCount"], untagged);
    // The tag itself is printed on failure, so the mismatching entry can be identified.
    for (const auto& tag : list["tagList"]) EXPECT_EQ(tag["bookmarkCount"], perTag[tag["tagID"]]) << tag;
  }
  std::vector<std::string> childrenOf(const std::string& parentId) {
    std::vector<json> kids;
    for (const auto& [path, tag] : tags()) {
      // Top-level tags have parentId "", so childrenOf("") returns the top row.
      if (tag["parentId"] == parentId) kids.push_back(tag);
    }
    // Ordering by rank, the field that /tag/sort changes, gives the sibling order that the sort
    // test checks.
    std::sort(kids.begin(), kids.end(), [](const json& a, const json& b) { return a["rank"] < b["rank"]; });
    std::vector<std::string> names;
    for (const auto& tag : kids) names.push_back(tag["name"]);
    return names;
  }
};

TEST_F(TagsTest, CreateByPathMakesTheMissingLevels) {
  // "a//b/" has an empty segment and a trailing slash. Both are skipped, so exactly two levels are
  // made: a at the top and b under it.
  auto reply = post("/v2/tag/new", {{"linkedName", "a//b/"}}, token_);
  ASSERT_EQ(reply.code(), 200) << reply.body;
  ASSERT_EQ(reply.data().size(), 2u);
  EXPECT_EQ(reply.data()[0]["name"], "a");
  EXPECT_EQ(reply.data()[0]["parentId"], "");
  EXPECT_EQ(reply.data()[1]["name"], "b");
  EXPECT_EQ(reply.data()[1]["parentId"], reply.data()[0]["tagID"]);
  const std::string a = reply.data()[0]["tagID"];

  // With parentId set, the path is relative to that tag, so "c/d" under a becomes a/c/d.
  const auto inside = post("/v2/tag/new", {{"linkedName", "c/d"}, {"parentId", a}}, token_);
  ASSERT_EQ(inside.code(), 200);
  EXPECT_EQ(inside.data().back()["path"], "a/c/d");
  EXPECT_EQ(inside.data().size(), 3u);  // a, c, d
  // The four tags are a, a/b, a/c and a/c/d.
  EXPECT_EQ(tags().size(), 4u);

  // The first two cases name a path that already exists, once from the top and once relative to a,
  // and both give -1033. The remaining cases give 400: an unknown parent, a path with no names, a
  // 31-character name, and eleven levels. The last case also reaches eleven levels, counted from
  // the root: three already exist under a/c/d and eight are added.
  const struct {
    Fields form;
    int code;
  } cases[] = {
      {{{"linkedName", "a/b"}}, -1033},
      {{{"linkedName", "b"}, {"parentId", a}}, -1033},
      {{{"linkedName", "x"}, {"parentId", "999999"}}, 400},
      {{{"linkedName", "//"}}, 400},
      {{{"linkedName", std::string(31, 't')}}, 400},
      {{{"linkedName", "1/2/3/4/5/6/7/8/9/10/11"}}, 400},
      {{{"linkedName", "3/4/5/6/7/8/9/10"}, {"parentId", inside.data().back()["tagID"]}}, 400},
  };
  // The failure message prints the form's first field value to identify which case failed.
  for (const auto& c : cases) EXPECT_EQ(post("/v2/tag/new", c.form, token_).code(), c.code) << c.form.begin()->second;
  // The refused requests leave no partial levels behind, so the count is still four.
  EXPECT_EQ(tags().size(), 4u);
}

TEST_F(TagsTest, RenameRefusesASiblingsNameAndRenamesInCards) {
  // create returns the deepest id, so books is the id of Reading/Books. papers is its sibling
  // under Reading.
  const auto books = create("Reading/Books");
  const auto papers = create("Reading/Papers");
  const auto novels = create("Novels", books);
  const auto top = create("Books");  // the same name at another level is fine
  // The card carries two tags named Books at different depths: one under Reading/Books/Novels and
  // one at the top level.
  const auto cardId = card("Reading/Books/Novels,Books");

  // Papers and Books share the parent Reading, so renaming Papers to "Books" is refused.
  EXPECT_EQ(post("/tag/update", {{"id", papers}, {"name", "Books"}}, token_).code(), -1033);
  // The name is trimmed, so " Volumes " becomes Volumes. The subtree moves with the rename: Novels
  // now sits at Reading/Volumes/Novels.
  ASSERT_EQ(post("/tag/update", {{"id", books}, {"name", " Volumes "}}, token_).code(), 200);
  EXPECT_EQ(tags().count("Reading/Volumes/Novels"), 1u);
  // The card's tag follows the rename. The top-level Books keeps its name.
  EXPECT_EQ(cardTags(cardId), (std::vector<std::string>{"Books", "Reading/Volumes/Novels"}));
  // The old path is free again and a card naming it gets a new tag.
  (void)card("Reading/Books");
  // No existing tag holds Reading/Books after the rename, so the card gets a newly created tag
  // instead of Volumes.
  EXPECT_EQ(tags().count("Reading/Books"), 1u);

  // A slash, a name of only spaces (which trims to empty) and a 31-character name each give 400.
  // An unknown id gives 404. Renaming Novels to its own name succeeds, because a tag does not
  // clash with itself.
  const struct {
    Fields form;
    int code;
  } cases[] = {
      {{{"id", top}, {"name", "a/b"}}, 400},
      {{{"id", top}, {"name", "  "}}, 400},
      {{{"id", top}, {"name", std::string(31, 'n')}}, 400},
      {{{"id", "999999"}, {"name", "x"}}, 404},
      {{{"id", novels}, {"name", "Novels"}}, 200},  // its own name
  };
  for (const auto& c : cases)
    EXPECT_EQ(post("/tag/update", c.form, token_).code(), c.code) << c.form.find("name")->second;
  // The counts must still match the cards after the renames, including the tag that was created
  // through a card.
  expectCountsTrue();
}

TEST_F(TagsTest, DeleteKeepsTheCardsOtherTags) {
  // "drop/sub" creates both drop and drop/sub. This card carries keep and drop/sub, but not drop
  // itself.
  const auto both = card("keep,drop/sub");
  const auto only = card("drop");
  const auto other = card("other");
  // This snapshot of ids is taken before the delete, so drop's id stays available for the repeated
  // delete below.
  const auto t = tags();
  expectCountsTrue();

  // Deleting drop removes its subtag drop/sub as well, which strips that tag from the card in
  // both.
  ASSERT_EQ(post("/tag/delete/" + t.at("drop").value("tagID", ""), {}, token_).code(), 200);
  EXPECT_EQ(tags().count("drop/sub"), 0u);  // subtags go with it
  EXPECT_EQ(cardTags(both), (std::vector<std::string>{"keep"}));
  // The card in only loses its last tag and becomes untagged.
  EXPECT_TRUE(cardTags(only).empty());
  // An empty tagId filter lists untagged cards. Only the card in only qualifies, because both
  // still has keep and other still has other.
  EXPECT_EQ(get("/v2/search_engine/my", {{"tagId", ""}}, token_).data().size(), 1u);
  expectCountsTrue();
  // The same id deleted a second time no longer exists, so the reply is 404.
  EXPECT_EQ(post("/tag/delete/" + t.at("drop").value("tagID", ""), {}, token_).code(), 404);

  // Three ids are sent; the two that exist are deleted, and changed reports 2.
  auto many =
      post("/tags/delete",
           {{"ids", t.at("keep").value("tagID", "") + "," + t.at("other").value("tagID", "") + ",999999"}}, token_);
  ASSERT_EQ(many.code(), 200);
  EXPECT_EQ(many.data()["changed"], 2);
  EXPECT_TRUE(tags().empty());
  // With every tag gone, all three cards count as untagged.
  EXPECT_EQ(get("/v2/tag/list", {}, token_).data()["hasNoTagEngineCount"], 3);
  // A non-numeric entry in ids makes the request fail with 400.
  EXPECT_EQ(post("/tags/delete", {{"ids", "1,x"}}, token_).code(), 400);
  (void)other;
}

TEST_F(TagsTest, MergeMovesCardsAndSubtagsToTheRemainingTag) {
  // Card a carries both ml and "machine learning". After the merge it must hold a single ml tag,
  // not two.
  const auto a = card("ml,machine learning");
  // machine learning/papers and ml/papers both land on ml/papers, so card b ends with one tag.
  const auto b = card("machine learning/papers,ml/papers");
  const auto c = card("ai/agents");
  auto t = tags();
  const std::string ml = t.at("ml")["tagID"];
  // ml is the tag that remains; the two listed tags fold into it. Their subtags become ml's
  // subtags: machine learning/papers joins the existing ml/papers, and ai/agents becomes
  // ml/agents.
  ASSERT_EQ(post("/tag/merge",
                 {{"mergedTagId", ml},
                  {"mergeTagIds", t.at("machine learning").value("tagID", "") + "," + t.at("ai").value("tagID", "")}},
                 token_)
                .code(),
            200);
  t = tags();
  EXPECT_EQ(t.size(), 3u);  // ml, ml/papers, ml/agents
  EXPECT_EQ(t.count("ml/agents"), 1u);
  EXPECT_EQ(cardTags(a), (std::vector<std::string>{"ml"}));
  EXPECT_EQ(cardTags(b), (std::vector<std::string>{"ml/papers"}));
  EXPECT_EQ(cardTags(c), (std::vector<std::string>{"ml/agents"}));
  expectCountsTrue();

  // Merging ml into its own subtag ml/papers gives 400. An unknown id on either side gives 404. An
  // empty mergeTagIds gives 400.
  const struct {
    Fields form;
    int code;
  } cases[] = {
      {{{"mergedTagId", t.at("ml/papers")["tagID"]}, {"mergeTagIds", ml}}, 400},  // into its own subtag
      {{{"mergedTagId", ml}, {"mergeTagIds", "999999"}}, 404},
      {{{"mergedTagId", "999999"}, {"mergeTagIds", ml}}, 404},
      {{{"mergedTagId", ml}, {"mergeTagIds", ""}}, 400},
  };
  for (const auto& c : cases) EXPECT_EQ(post("/tag/merge", c.form, token_).code(), c.code);
  // None of the refused merges changes the three tags.
  EXPECT_EQ(tags().size(), 3u);
}

TEST_F(TagsTest, MoveUnderATagOrToTheTopLevel) {
  const auto x = create("x");
  const auto y = create("y");
  // y already exists, so only z and w are created. The id returned is w's.
  const auto deep = create("y/z/w");
  const auto cardId = card("y/z/w");
  // moveTagIds names the tag to move and movedTagId its new parent. y moves under x with its whole
  // subtree, so the card's tag path becomes x/y/z/w.
  ASSERT_EQ(post("/tag/move", {{"moveTagIds", y}, {"movedTagId", x}}, token_).code(), 200);
  EXPECT_EQ(cardTags(cardId), (std::vector<std::string>{"x/y/z/w"}));
  // With no movedTagId the tag goes to the top level. w leaves z and its path becomes just "w".
  ASSERT_EQ(post("/tag/move", {{"moveTagIds", deep}}, token_).code(), 200);
  EXPECT_EQ(tags().at("w")["parentId"], "");
  EXPECT_EQ(cardTags(cardId), (std::vector<std::string>{"w"}));

  (void)create("w", x);
  // After w is created under x, moving the top-level w under x clashes by name (-1033). Moving x
  // under y, which is now inside x, gives 400. An unknown tag to move gives 404, and an unknown
  // target gives 400.
  const struct {
    Fields form;
    int code;
  } cases[] = {
      {{{"moveTagIds", deep}, {"movedTagId", x}}, -1033},  // x has a "w" already
      {{{"moveTagIds", x}, {"movedTagId", y}}, 400},       // below itself
      {{{"moveTagIds", "999999"}}, 404},
      {{{"moveTagIds", y}, {"movedTagId", "999999"}}, 400},
  };
  for (const auto& c : cases) EXPECT_EQ(post("/tag/move", c.form, token_).code(), c.code);
  // The refused moves leave x/y under x and w at the top.
  EXPECT_EQ(tags().at("x/y")["parentId"], x);
  EXPECT_EQ(tags().at("w")["parentId"], "");
  expectCountsTrue();
}

TEST_F(TagsTest, SortPlacesAfterThePriorBrother) {
  const auto a = create("a");
  const auto b = create("b");
  const auto c = create("c");
  const auto p = create("p");
  const auto q = create("q", p);
  // Each case acts on the order the previous one left, starting from a, b, c, p. With no target
  // the tag goes first at the top. With targetPriorBrotherId it goes right after that sibling.
  // With only targetParentId it goes first under that parent. Trace: c first gives c,a,b,p. Then c
  // after b gives a,b,c,p. Then a under p after q gives p: q,a. Then a under p alone gives a,q.
  // Then a at the top gives a,b,c,p.
  const struct {
    Fields form;
    std::vector<std::string> top;
    std::vector<std::string> underP;
  } cases[] = {
      {{{"sourceTagId", c}}, {"c", "a", "b", "p"}, {"q"}},
      {{{"sourceTagId", c}, {"targetPriorBrotherId", b}}, {"a", "b", "c", "p"}, {"q"}},
      {{{"sourceTagId", a}, {"targetParentId", p}, {"targetPriorBrotherId", q}}, {"b", "c", "p"}, {"q", "a"}},
      {{{"sourceTagId", a}, {"targetParentId", p}}, {"b", "c", "p"}, {"a", "q"}},
      {{{"sourceTagId", a}}, {"a", "b", "c", "p"}, {"q"}},  // dropped on "untagged": first at the top
  };
  for (const auto& tc : cases) {
    ASSERT_EQ(post("/tag/sort", tc.form, token_).code(), 200);
    EXPECT_EQ(childrenOf(""), tc.top);
    EXPECT_EQ(childrenOf(p), tc.underP);
  }
  EXPECT_EQ(post("/tag/sort", {{"sourceTagId", a}, {"targetPriorBrotherId", q}}, token_).code(),
            400);  // q is not at the top
  // p cannot be placed under its own child q.
  EXPECT_EQ(post("/tag/sort", {{"sourceTagId", p}, {"targetParentId", q}}, token_).code(), 400);
  // An unknown source tag gives 404.
  EXPECT_EQ(post("/tag/sort", {{"sourceTagId", "999999"}}, token_).code(), 404);
}

TEST_F(TagsTest, RecentTagsAreTheLastPutOnCards) {
  // A fresh user has no recent tags.
  EXPECT_TRUE(get("/tag/use/recent", {}, token_).data().empty());
  (void)create("unused");
  (void)card("old");
  (void)card("new/er");
  // The tag made with create is on no card, so it is absent. The card "new/er" carries only the
  // leaf tag, not new, so two tags remain, most recent first.
  auto recent = get("/tag/use/recent", {}, token_).data();
  ASSERT_EQ(recent.size(), 2u);
  EXPECT_EQ(recent[0]["path"], "new/er");
  EXPECT_EQ(recent[1]["path"], "old");
}

TEST_F(TagsTest, ASecondUserSeesAndChangesNothing) {
  (void)card("mine/secret");
  // mine is the first user's tag id, used as the target of every request below.
  const std::string mine = tags().at("mine")["tagID"];
  const auto other = signIn("other@example.org");
  // The second user's list is separate: no tags, and zero untagged cards because they have no
  // cards.
  EXPECT_TRUE(get("/v2/tag/list", {}, other).data()["tagList"].empty());
  EXPECT_EQ(get("/v2/tag/list", {}, other).data()["hasNoTagEngineCount"], 0);
  EXPECT_TRUE(get("/tag/use/recent", {}, other).data().empty());
  // Changing or deleting another user's tag answers 404 as if it did not exist. Bulk delete
  // instead succeeds and reports changed 0.
  EXPECT_EQ(post("/tag/update", {{"id", mine}, {"name", "x"}}, other).code(), 404);
  EXPECT_EQ(post("/tag/delete/" + mine, {}, other).code(), 404);
  EXPECT_EQ(post("/tags/delete", {{"ids", mine}}, other).data()["changed"], 0);
  EXPECT_EQ(post("/tag/move", {{"moveTagIds", mine}}, other).code(), 404);
  EXPECT_EQ(post("/tag/sort", {{"sourceTagId", mine}}, other).code(), 404);
  // A foreign parent on create gives the same 400 as an unknown parent does.
  EXPECT_EQ(post("/v2/tag/new", {{"linkedName", "x"}, {"parentId", mine}}, other).code(), 400);
  const std::string theirs = post("/v2/tag/new", {{"linkedName", "theirs"}}, other).data()[0]["tagID"];
  // Using a foreign tag alongside one's own gives 404 as a merge source and 400 as a move target.
  EXPECT_EQ(post("/tag/merge", {{"mergedTagId", theirs}, {"mergeTagIds", mine}}, other).code(), 404);
  EXPECT_EQ(post("/tag/move", {{"moveTagIds", theirs}, {"movedTagId", mine}}, other).code(), 400);
  // mine and mine/secret remain, and the card still counts under mine/secret.
  EXPECT_EQ(tags().size(), 2u);
  EXPECT_EQ(tags().at("mine/secret")["bookmarkCount"], 1);
}

}  // namespace
}  // namespace vantu::testing
