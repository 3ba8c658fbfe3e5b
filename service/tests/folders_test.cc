// Folders: the list with the inbox first, names among siblings, archive and
// icon changes, both kinds of delete, and reordering.
#include "tests/harness.h"

namespace vantu::testing {
namespace {

using FoldersTest = ServiceTest;

// The fixture adds helpers that create folders and read one back from the folder list.
class FolderTree : public FoldersTest {
 protected:
  // Without a parent the folder goes to the top level. A failed create is recorded by EXPECT_EQ
  // and returns an empty id.
  std::string create(const std::string& name, const std::string& parent = "") {
    Fields form{{"groupName", name}};
    if (!parent.empty()) form.emplace("parentGroupId", parent);
    auto reply = post("/group/new", form, token_);
    EXPECT_EQ(reply.code(), 200) << reply.body;
    return reply.data().value("groupId", "");
  }
  // Archived folders appear only in the list asked for with archiving=true, so the archived flag
  // picks the list. A null json result means the folder is not in that list.
  json folder(const std::string& id, bool archived = false) {
    const auto list = get("/v2/group/my", archived ? Fields{{"archiving", "true"}} : Fields{}, token_);
    for (const auto& f : list.data()) {
      if (f["groupId"] == id) return f;
    }
    return nullptr;
  }
};

// The three entries are the inbox, Top and Child. A folder's size counts the cards in it, so Child
// reports 1.
TEST_F(FolderTree, ListHasTheInboxFirstAndTheTree) {
  const auto top = create("Top");
  const auto child = create("Child", top);
  (void)addCard(token_, {{"targetURL", "https://x.org"}, {"groupId", child}});
  auto list = get("/v2/group/my", {}, token_).data();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]["isInbox"], true);
  EXPECT_TRUE(list[0]["parentGroupId"].is_null());
  EXPECT_EQ(folder(child)["parentGroupId"], top);
  EXPECT_EQ(folder(child)["size"], 1);
  // A parent id that does not exist gives -2004, while a blank name or a 31-character name gives
  // 400.
  EXPECT_EQ(post("/group/new", {{"groupName", "Orphan"}, {"parentGroupId", "999999"}}, token_).code(), -2004);
  EXPECT_EQ(post("/group/new", {{"groupName", "   "}}, token_).code(), 400);
  EXPECT_EQ(post("/group/new", {{"groupName", std::string(31, 'f')}}, token_).code(), 400);
}

// Names are compared without regard to case: "projects" and "PROJECTS" clash with "Projects" at
// the same level. Renaming a folder to its own name is allowed.
TEST_F(FolderTree, NamesAreUniqueAmongSiblings) {
  const auto a = create("Projects");
  EXPECT_EQ(post("/group/new", {{"groupName", "projects"}}, token_).code(), -1012);
  const auto nested = create("Projects", a);  // another parent: allowed
  const auto b = create("Other");
  EXPECT_EQ(post("/group/update", {{"groupId", b}, {"groupName", "PROJECTS"}}, token_).code(), -1012);
  EXPECT_EQ(post("/group/update", {{"groupId", a}, {"groupName", "Projects"}}, token_).code(), 200);
  // Moving a folder next to a namesake is refused too.
  EXPECT_EQ(post("/group/move/another",
                 {{"toGroups", json::array({{{"groupId", nested}, {"parentGroupId", nullptr}}}).dump()}}, token_)
                .code(),
            -1012);
  // The refused move leaves the nested folder under its first parent.
  EXPECT_EQ(folder(nested)["parentGroupId"], a);
}

// Archiving a folder carries its child folders and their cards with it, and removes it from the
// normal list. Cards in other folders keep their state.
TEST_F(FolderTree, ArchiveAndIcon) {
  const auto top = create("Top");
  const auto child = create("Child", top);
  const auto deep = addCard(token_, {{"title", "Deep"}, {"targetURL", "https://d.example/"}, {"groupId", child}});
  const auto elsewhere = addCard(token_, {{"title", "Elsewhere"}, {"targetURL", "https://e.example/"}});
  const auto archived = [&](const std::string& id) {
    return get("/v4/bookmark/detail", {{"bookmarkId", id}}, token_).data()["archiving"];
  };
  ASSERT_EQ(post("/group/update", {{"groupId", top}, {"archiving", "true"}}, token_).code(), 200);
  EXPECT_TRUE(folder(top).is_null());
  EXPECT_EQ(folder(top, true)["archiving"], true);
  EXPECT_EQ(folder(child, true)["archiving"], true);
  EXPECT_EQ(folder(child, true)["size"], 1) << "the card is archived with its folder and counted there";
  EXPECT_EQ(archived(deep), true);
  EXPECT_EQ(archived(elsewhere), false);
  ASSERT_EQ(post("/group/update", {{"groupId", top}, {"archiving", "false"}}, token_).code(), 200);
  EXPECT_EQ(archived(deep), false) << "restoring the folder restores its cards";
  EXPECT_EQ(folder(child)["size"], 1);

  // A cover change leaves the name alone. A coverType of -1 clears the cover, which then reads
  // back as a null type and empty content.
  ASSERT_EQ(post("/group/update", {{"groupId", top}, {"coverType", "1"}, {"coverContent", "📚"}}, token_).code(), 200);
  EXPECT_EQ(folder(top)["coverType"], 1);
  EXPECT_EQ(folder(top)["coverContent"], "📚");
  EXPECT_EQ(folder(top)["groupName"], "Top");
  ASSERT_EQ(post("/group/update", {{"groupId", top}, {"coverType", "-1"}}, token_).code(), 200);
  EXPECT_TRUE(folder(top)["coverType"].is_null());
  EXPECT_EQ(folder(top)["coverContent"], "");

  // The inbox is the first folder in the list. It cannot be renamed or deleted (400), while an
  // unknown id gives -2004.
  const std::string inbox = get("/v2/group/my", {}, token_).data()[0]["groupId"];
  EXPECT_EQ(post("/group/update", {{"groupId", inbox}, {"groupName", "Mine"}}, token_).code(), 400);
  EXPECT_EQ(post("/group/delete/" + inbox, {}, token_).code(), 400);
  EXPECT_EQ(post("/group/update", {{"groupId", "999999"}, {"groupName", "x"}}, token_).code(), -2004);
}

// Deleting a folder removes its subfolders too, and the cards from both levels go to the recycle
// bin, two here. Only the inbox stays in the folder list.
TEST_F(FolderTree, DeleteWithCardsSendsThemToTheRecycleBin) {
  const auto top = create("Top");
  const auto child = create("Child", top);
  const auto a = addCard(token_, {{"targetURL", "https://a.org"}, {"groupId", top}});
  const auto b = addCard(token_, {{"targetURL", "https://b.org"}, {"groupId", child}});
  ASSERT_EQ(post("/group/delete/" + top, {}, token_).code(), 200);
  EXPECT_EQ(get("/v2/group/my", {}, token_).data().size(), 1u);
  EXPECT_EQ(get("/search_engine/recycle/list", {}, token_).data().size(), 2u);
  EXPECT_EQ(get("/group/my/other", {}, token_).data()["allSize"], 0);
  // Recovered, they land in the inbox.
  ASSERT_EQ(post("/search_engine/recycle/recover/" + b, {}, token_).code(), 200);
  // A recovered card shows up first in the inbox, not back in a folder.
  EXPECT_EQ(get("/v2/search_engine/inbox", {}, token_).data()[0]["userSearchEngineID"], b);
  (void)a;
}

// moveSearchEnginesOut removes only the named folder. Its child moves up to the grandparent and
// its cards go to the inbox.
TEST_F(FolderTree, DeleteFolderOnlyKeepsCardsAndChildren) {
  const auto top = create("Top");
  const auto middle = create("Middle", top);
  const auto leaf = create("Leaf", middle);
  const auto card = addCard(token_, {{"targetURL", "https://a.org"}, {"groupId", middle}});
  ASSERT_EQ(post("/group/moveSearchEnginesOut/" + middle, {}, token_).code(), 200);
  EXPECT_TRUE(folder(middle).is_null());
  EXPECT_EQ(folder(leaf)["parentGroupId"], top);
  EXPECT_EQ(get("/v2/search_engine/inbox", {}, token_).data()[0]["userSearchEngineID"], card);
  // A second call on the removed folder gives -2004 because the folder no longer exists.
  EXPECT_EQ(post("/group/moveSearchEnginesOut/" + middle, {}, token_).code(), -2004);
}

// A folder's index is its position in the toGroups array. fromGroups lists the siblings left under
// the old parent, so they can be numbered again.
TEST_F(FolderTree, MoveDerivesIndexFromTheOrder) {
  const auto a = create("A");
  const auto b = create("B");
  const auto c = create("C");
  auto entry = [](const std::string& id, const json& parent) {
    return json{{"groupId", id}, {"parentGroupId", parent}};
  };
  // Reorder the top level: C, A, B.
  ASSERT_EQ(post("/group/move/another",
                 {{"toGroups", json::array({entry(c, nullptr), entry(a, nullptr), entry(b, nullptr)}).dump()}}, token_)
                .code(),
            200);
  EXPECT_EQ(folder(c)["index"], 0);
  EXPECT_EQ(folder(a)["index"], 1);
  EXPECT_EQ(folder(b)["index"], 2);
  // Move B under A; the old parent's remaining children are renumbered.
  ASSERT_EQ(post("/group/move/another",
                 {{"toGroups", json::array({entry(b, a)}).dump()},
                  {"fromGroups", json::array({entry(c, nullptr), entry(a, nullptr)}).dump()}},
                 token_)
                .code(),
            200);
  EXPECT_EQ(folder(b)["parentGroupId"], a);
  EXPECT_EQ(folder(b)["index"], 0);
  // A folder cannot move below itself.
  EXPECT_EQ(post("/group/move/another", {{"toGroups", json::array({entry(a, b)}).dump()}}, token_).code(), 400);
  EXPECT_EQ(folder(a)["parentGroupId"], nullptr);
  // An entry without parentGroupId, and with an id that does not parse, is rejected with 400.
  EXPECT_EQ(post("/group/move/another", {{"toGroups", "[{\"groupId\":\"x\"}]"}}, token_).code(), 400);
}

}  // namespace
}  // namespace vantu::testing
