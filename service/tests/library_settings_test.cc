// Statistics computed from the library, the icon library, and the WeChat
// saving settings (kept per user, folder checked to be the user's).
#include "tests/harness.h"

namespace vantu::testing {
namespace {

// The statistics, icon and WeChat routes are tested with the harness's signed-in user, and a
// second user is added where per-user behaviour matters.
class LibrarySettingsTest : public ServiceTest {};

TEST_F(LibrarySettingsTest, StatisticsCountTheLibrary) {
  auto empty = get("/v2/statistical", {}, token_);
  ASSERT_EQ(empty.code(), 200);
  // On a new account the library has existed for one day and holds nothing.
  EXPECT_EQ(empty.data()["existDays"], 1);
  EXPECT_EQ(empty.data()["bookmarkCount"], 0);
  EXPECT_EQ(empty.data()["collectWebsiteList"], json::array());

  // "Site.example" and "site.example" count as one website, which is how the top entry reaches 2.
  // The other user's card on the same site is not counted.
  const auto page = addCard(token_, {{"targetURL", "https://Site.example/a"}});
  (void)addCard(token_, {{"targetURL", "https://site.example/b"}, {"content", "<p>article</p>"}});
  (void)addCard(token_, {{"targetURL", "https://other.example/"}});
  (void)addCard(token_, {{"type", "2"}, {"content", "memo"}});
  // The binned card is left out: bookmarkCount is 4 of the five cards this user saved.
  const auto gone = addCard(token_, {{"targetURL", "https://gone.example/"}});
  ASSERT_EQ(post("/search_engine/delete/" + gone, {}, token_).code(), 200);
  ASSERT_EQ(post("/bookmarks/visit/" + page, {}, token_).code(), 200);
  ASSERT_EQ(post("/bookmarks/visit/" + page, {}, token_).code(), 200);
  ASSERT_EQ(post("/group/new", {{"groupName", "F"}}, token_).code(), 200);
  // The linked name "a/b" creates two tags, which is why tagCount is 2.
  ASSERT_EQ(post("/v2/tag/new", {{"linkedName", "a/b"}}, token_).code(), 200);
  // The four-character note counts as 4, so characters are counted rather than UTF-8 bytes.
  ASSERT_EQ(addMark(token_, page, "t", "笔记四字").code(), 200);
  (void)addCard(signIn("other@example.org"), {{"targetURL", "https://site.example/c"}});

  const json s = get("/v2/statistical", {}, token_).data();
  const struct {
    const char* field;
    int value;
  } counts[] = {
      {"bookmarkCount", 4},
      {"groupCount", 1},
      {"aisearchCount", 0},
      {"tagCount", 2},
      {"markCount", 1},
      {"noteCharacterCount", 4},
      {"visitBookmarkCount", 2},
      {"bookmarkArticleCount", 1},
      {"bookmarkWebPageCount", 2},
      {"bookmarkShorthandCount", 1},
      {"bookmarkCutCount", 0},
      {"bookmarkFileCount", 0},
  };
  // Both visits went to one card. The article is the card with content, and the two web pages are
  // the live cards with only an address.
  for (const auto& c : counts) EXPECT_EQ(s[c.field], c.value) << c.field;
  // site.example, with two cards, is the first entry. The binned gone.example is not listed, which
  // leaves two entries.
  EXPECT_EQ(s["collectWebsiteList"][0]["homeURL"], "https://site.example");
  EXPECT_EQ(s["collectWebsiteList"][0]["count"], 2);
  EXPECT_EQ(s["collectWebsiteList"].size(), 2u);
  // Only the visited card's site is listed, with its two visits as the count and a favicon address
  // built from the home address.
  EXPECT_EQ(s["visitWebsiteList"], json::parse(R"([{"homeURL":"https://site.example",
      "littleIcon":"https://site.example/favicon.ico","count":2}])"));
}

TEST_F(LibrarySettingsTest, IconClassesAndSearch) {
  const json brief = get("/icon/class/list", {}, token_).data();
  ASSERT_FALSE(brief.empty());
  // The brief list leaves out each class's contents; detail=true adds them.
  EXPECT_FALSE(brief[0].contains("contents"));
  const json detailed = get("/icon/class/list", {{"detail", "true"}}, token_).data();
  for (const auto& iconClass : detailed) {
    EXPECT_FALSE(iconClass["titleEn"].get<std::string>().empty());
    EXPECT_FALSE(iconClass["titleCn"].get<std::string>().empty());
    ASSERT_FALSE(iconClass["contents"].empty());
    EXPECT_EQ(iconClass["contents"][0]["type"], 1);
  }

  // The returned icon ids are gathered into a set, so that each case checks membership and not
  // order.
  auto ids = [&](const Fields& query) {
    std::set<std::string> out;
    const auto reply = get("/icon/content/search", query, token_);
    for (const auto& icon : reply.data()) out.insert(icon["id"]);
    return out;
  };
  // With split true the keyword is matched word by word, so "music film" finds both icons. With
  // split false the whole phrase still reaches books. An unknown word and an empty keyword find
  // nothing.
  const struct {
    Fields query;
    std::set<std::string> includes;
    bool empty;
  } cases[] = {
      {{{"keyword", "Travel"}, {"split", "true"}}, {"plane"}, false},
      {{{"keyword", "music film"}, {"split", "true"}}, {"music", "film"}, false},
      {{{"keyword", "My reading list"}, {"split", "false"}}, {"books"}, false},
      {{{"keyword", "读书笔记"}, {"split", "false"}}, {"books"}, false},
      {{{"keyword", "zzzz"}, {"split", "true"}}, {}, true},
      {{{"keyword", ""}}, {}, true},
  };
  for (const auto& c : cases) {
    const auto found = ids(c.query);
    EXPECT_EQ(found.empty(), c.empty) << c.query.begin()->second;
    for (const auto& id : c.includes) EXPECT_TRUE(found.contains(id)) << id << " for " << c.query.begin()->second;
  }
}

TEST_F(LibrarySettingsTest, WechatSettingsPerUser) {
  // The notice switch starts open and is kept per user; a change without open gets 400.
  EXPECT_EQ(get("/wechat/notice", {}, token_).data()["open"], true);
  ASSERT_EQ(post("/wechat/notice/change", {{"open", "false"}}, token_).code(), 200);
  EXPECT_EQ(get("/wechat/notice", {}, token_).data()["open"], false);
  EXPECT_EQ(post("/wechat/notice/change", {}, token_).code(), 400);

  // A null groupId means the inbox is chosen.
  EXPECT_TRUE(get("/group/wechat", {}, token_).data()["groupId"].is_null());
  const std::string folder = post("/group/new", {{"groupName", "From WeChat"}}, token_).data()["groupId"];
  ASSERT_EQ(post("/group/wechat/change", {{"groupId", folder}}, token_).code(), 200);
  EXPECT_EQ(get("/group/wechat", {}, token_).data(), json({{"groupId", folder}, {"groupName", "From WeChat"}}));

  const std::string other = signIn("other@example.org");
  EXPECT_EQ(get("/wechat/notice", {}, other).data()["open"], true);
  // A user cannot pick another user's folder as their WeChat folder, and the attempt leaves that
  // user on the inbox.
  EXPECT_EQ(post("/group/wechat/change", {{"groupId", folder}}, other).code(), -2004);
  EXPECT_TRUE(get("/group/wechat", {}, other).data()["groupId"].is_null());

  // A deleted folder falls back to the inbox; an empty id chooses it.
  ASSERT_EQ(post("/group/delete/" + folder, {}, token_).code(), 200);
  // Deleting the chosen folder puts the setting back to the inbox.
  EXPECT_TRUE(get("/group/wechat", {}, token_).data()["groupId"].is_null());
  EXPECT_EQ(post("/group/wechat/change", {{"groupId", ""}}, token_).code(), 200);
}

}  // namespace
}  // namespace vantu::testing
