// Sharing: links are the owner's to read and switch; others preview and collect
// them only by name and only while access is on; each refusal has its code.
#include <set>

#include <httplib.h>

#include "tests/harness.h"

namespace vantu::testing {
namespace {

// The fixture adds a second signed-in account besides the owner, one card with a title,
// description and HTML content, and one highlight with a note on that card.
class SharingTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // other_ is the non-owner, used to show what a stranger can and cannot do with a share.
    other_ = signIn("reader@example.org");
    card_ = addCard(token_, {{"targetURL", "https://example.org/essay"},
                             {"title", "An essay"},
                             {"description", "About rivers"},
                             {"content", "<p>Rivers run to the sea.</p>"}});
    // The mark spans text offsets 0 to 6 inside the first P element, which is exactly "Rivers".
    // Its note lets the tests check when notes are shown or withheld.
    auto mark = post("/articleMark/new",
                     {{"cardId", card_},
                      {"startParentIndex", "0"},
                      {"startParentTagName", "P"},
                      {"startTextOffset", "0"},
                      {"endParentIndex", "0"},
                      {"endParentTagName", "P"},
                      {"endTextOffset", "6"},
                      {"text", "Rivers"},
                      {"noteText", "private thought"},
                      {"seq", "0"},
                      {"colorType", "2"}},
                     token_);
    // The mark's id is read from data()["mark"]; it stays "" if the reply has none.
    mark_ = mark.data()["mark"].value("markId", "");
  }
  // Creates (or switches) the link of a card and answers its name.
  std::string share(const Fields& target, bool allow = true, const std::string& type = "2") {
    // The target is either an engineId or a markId, plus any show switches. type defaults to "2",
    // and "1" yields a separate image link.
    Fields form = target;
    form.emplace("type", type);
    form.emplace("allowAccess", allow ? "true" : "false");
    auto reply = post("/unishare/operate", form, token_);
    // EXPECT rather than ASSERT, so a refused operate returns "" and the calling test carries on
    // to its own checks.
    EXPECT_EQ(reply.code(), 200) << reply.body;
    return reply.data().value("name", "");
  }
  // The public page of a share, fetched as a browser without the app would.
  httplib::Result page(const std::string& name) {
    // A fresh raw client fetches outside the /c/api prefix and sends no token, as a visitor
    // without the app would.
    httplib::Client client("127.0.0.1", service_->port());
    return client.Get("/shared/" + name);
  }
  std::string other_, card_, mark_;
};

TEST_F(SharingTest, FirstOperateCreatesTheLinkHiddenAndLaterOnesSwitchIt) {
  // Before the first operate, detail answers 200 with both link and image null rather than
  // refusing.
  auto detail = get("/unishare/detail", {{"engineId", card_}}, token_);
  ASSERT_EQ(detail.code(), 200) << detail.body;
  EXPECT_TRUE(detail.data()["link"].is_null());
  EXPECT_TRUE(detail.data()["image"].is_null());

  const auto name = share({{"engineId", card_}, {"showHighlight", "false"}, {"showNote", "false"}});
  // The name is at least 24 characters long.
  EXPECT_GE(name.size(), 24u);
  auto link = get("/unishare/detail", {{"engineId", card_}}, token_).data()["link"];
  // The link URL is built from the loopback address and the service's own port.
  EXPECT_EQ(link["url"], "http://127.0.0.1:" + std::to_string(service_->port()) + "/shared/" + name)
      << "the public address of the share";
  EXPECT_EQ(link["allowAccess"], true);
  EXPECT_EQ(link["showHighlight"], false);
  EXPECT_EQ(link["showNote"], false);

  // A second operate with allowAccess false returns the same name and only flips allowAccess. The
  // image link stays null until type "1" is asked for.
  EXPECT_EQ(share({{"engineId", card_}}, false), name) << "switching keeps the name";
  EXPECT_EQ(get("/unishare/detail", {{"engineId", card_}}, token_).data()["link"]["allowAccess"], false);
  EXPECT_TRUE(get("/unishare/detail", {{"engineId", card_}}, token_).data()["image"].is_null());
  EXPECT_NE(share({{"engineId", card_}}, true, "1"), name) << "the image form is a link of its own";
}

TEST_F(SharingTest, NamesAreUnguessableAndDistinct) {
  std::set<std::string> names;
  // Twenty separate cards each get a share; twenty distinct names in the set means no two
  // collided.
  for (int i = 0; i < 20; ++i) {
    const auto card = addCard(token_, {{"targetURL", "https://example.org/" + std::to_string(i)}});
    names.insert(share({{"engineId", card}}));
  }
  EXPECT_EQ(names.size(), 20u);
  for (const auto& name : names) {
    // Every character must come from the URL-safe base64 alphabet, so names can sit in a path or
    // query unescaped.
    EXPECT_EQ(name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos)
        << name;
  }
}

TEST_F(SharingTest, OnlyTheOwnerReadsOrSwitchesALink) {
  // The owner shares the card first, so a stranger's 404 for the card cannot be explained by the
  // link not existing.
  share({{"engineId", card_}});
  const struct {
    std::string path;
    Fields form;
  } requests[] = {
      {"/unishare/detail", {{"engineId", card_}}},
      {"/unishare/detail", {{"markId", mark_}}},
      {"/unishare/operate", {{"engineId", card_}, {"type", "2"}, {"allowAccess", "false"}}},
      {"/unishare/operate", {{"markId", mark_}, {"type", "2"}, {"allowAccess", "true"}}},
  };
  for (const auto& r : requests) {
    // The stranger gets 404, not a permission error, for reading or switching either the card's
    // link or the mark's. Only detail is a GET.
    auto reply = r.path == "/unishare/detail" ? get(r.path, r.form, other_) : post(r.path, r.form, other_);
    EXPECT_EQ(reply.code(), 404) << r.path << " " << reply.body;
  }
  // The refused requests changed nothing: the card's link is still on, and the mark still has no
  // link.
  EXPECT_EQ(get("/unishare/detail", {{"engineId", card_}}, token_).data()["link"]["allowAccess"], true);
  EXPECT_TRUE(get("/unishare/detail", {{"markId", mark_}}, token_).data()["link"].is_null());

  // Malformed operate forms, each giving 400: no target, both targets at once, an unknown type, or
  // no allowAccess.
  const struct {
    Fields form;
  } bad[] = {
      {{{"type", "2"}, {"allowAccess", "true"}}},
      {{{"engineId", card_}, {"markId", mark_}, {"type", "2"}, {"allowAccess", "true"}}},
      {{{"engineId", card_}, {"type", "3"}, {"allowAccess", "true"}}},
      {{{"engineId", card_}, {"type", "2"}}},
  };
  for (const auto& b : bad) EXPECT_EQ(post("/unishare/operate", b.form, token_).code(), 400);
}

TEST_F(SharingTest, PreviewShowsTheCardWhileAccessIsOnAndHidesWhatTheSwitchesHide) {
  const auto name = share({{"engineId", card_}, {"showHighlight", "false"}, {"showNote", "false"}});
  // Preview needs no token; the share name alone is enough while access is on.
  auto preview = get("/unishare/preview", {{"name", name}});
  ASSERT_EQ(preview.code(), 200) << preview.body;
  EXPECT_EQ(preview.data()["article"]["title"], "An essay");
  EXPECT_EQ(preview.data()["article"]["url"], "https://example.org/essay");
  // With showHighlight false, the mark is not counted in the preview.
  EXPECT_EQ(preview.data()["article"]["highlightCount"], 0);
  // The author is the fixed name "Vantuer", never the owner's address.
  EXPECT_EQ(preview.data()["author"], "Vantuer") << "no address of the sharer leaks";

  // Turning showHighlight on leaves showNote unset. The mark then counts, but its note does not.
  ASSERT_EQ(post("/unishare/operate",
                 {{"engineId", card_}, {"type", "2"}, {"allowAccess", "true"}, {"showHighlight", "true"}}, token_)
                .code(),
            200);
  preview = get("/unishare/preview", {{"name", name}});
  EXPECT_EQ(preview.data()["article"]["highlightCount"], 1);
  EXPECT_EQ(preview.data()["article"]["noteCount"], 0);
  // The share page carries the card's content and its marks, but a hidden note comes back null,
  // and groupId is left out entirely.
  auto page = get("/share/page", {{"name", name}});
  ASSERT_EQ(page.code(), 200);
  EXPECT_EQ(page.data()["searchEngine"]["content"], "<p>Rivers run to the sea.</p>");
  EXPECT_TRUE(page.data()["searchEngine"]["marks"][0]["noteText"].is_null()) << "notes stay hidden";
  EXPECT_FALSE(page.data()["searchEngine"].contains("groupId"));

  // Once switched off, a known name still previews with 200 but without article or mark, and its
  // page data is null. An unknown name instead gives an empty object.
  share({{"engineId", card_}}, false);
  preview = get("/unishare/preview", {{"name", name}});
  EXPECT_EQ(preview.code(), 200);
  EXPECT_FALSE(preview.data().contains("article"));
  EXPECT_FALSE(preview.data().contains("mark"));
  EXPECT_TRUE(get("/share/page", {{"name", name}}).data().is_null());
  EXPECT_EQ(get("/unishare/preview", {{"name", "no-such-share-name-here"}}).data(), json::object());
}

TEST_F(SharingTest, CollectCopiesIntoTheCollectorsLibraryOnce) {
  // The mark is shared with showNote on, so the collected copy is expected to keep the note.
  const auto name = share({{"markId", mark_}, {"showNote", "true"}});
  auto collected = post("/unishare/collect", {{"name", name}}, other_);
  ASSERT_EQ(collected.code(), 200) << collected.body;
  // Collecting gives back the id of a new card in the collector's library and the id of the copied
  // mark.
  const auto copy = collected.data()["collection"]["userSearchEngineID"].get<std::string>();
  const auto markId = collected.data()["markId"].get<std::string>();
  EXPECT_NE(copy, card_);
  auto card = get("/v4/bookmark/detail", {{"bookmarkId", copy}}, other_);
  ASSERT_EQ(card.code(), 200) << "the copy is the collector's";
  EXPECT_EQ(card.data()["title"], "An essay");
  // The copied mark is readable by the collector and keeps both text and note.
  auto mark = get("/search_engine/mark/" + markId, {}, other_);
  ASSERT_EQ(mark.code(), 200);
  EXPECT_EQ(mark.data()["text"], "Rivers");
  EXPECT_EQ(mark.data()["noteText"], "private thought");
  auto page = get("/share/page", {{"name", name}});
  EXPECT_EQ(page.data()["mark"]["text"], "Rivers");
  EXPECT_EQ(page.data()["mark"]["searchEngine"]["title"], "An essay");
  // A mark share's page carries the mark and its card's title, but not the card's content.
  EXPECT_FALSE(page.data()["mark"]["searchEngine"].contains("content")) << "only the mark is shared";

  // A second collect returns the same copy instead of making another, and the owner's card still
  // has exactly one mark.
  auto again = post("/unishare/collect", {{"name", name}}, other_);
  EXPECT_EQ(again.data()["collection"]["userSearchEngineID"], copy) << "collecting twice reopens the copy";
  EXPECT_EQ(get("/v4/bookmark/detail", {{"bookmarkId", card_}}, token_).data()["markCount"], 1)
      << "the owner's card is untouched";

  // After the collector deletes the copy, collecting makes a fresh one with a different id.
  ASSERT_EQ(post("/search_engine/delete/" + copy, {}, other_).code(), 200);
  auto afterDelete = post("/unishare/collect", {{"name", name}}, other_);
  EXPECT_NE(afterDelete.data()["collection"]["userSearchEngineID"], copy) << "a binned copy is collected anew";
}

TEST_F(SharingTest, CollectRefusals) {
  // Four names set up the refusal cases: an open card share, a mark share that is switched off,
  // and a card share whose card is deleted after sharing.
  const auto name = share({{"engineId", card_}});
  const auto closedName = share({{"markId", mark_}}, false);
  const auto goneCard = addCard(token_, {{"targetURL", "https://example.org/gone"}});
  const auto goneName = share({{"engineId", goneCard}});
  ASSERT_EQ(post("/search_engine/delete/" + goneCard, {}, token_).code(), 200);

  // Refusal codes: the owner collecting their own share gives -3096, access switched off gives
  // -3097, a deleted card or unknown name gives -3098, an empty name gives 400, and no token gives
  // -1006. Both collect routes must agree.
  const struct {
    std::string name;
    std::string token;
    int code;
  } cases[] = {
      {name, token_, -3096},           {closedName, other_, -3097}, {goneName, other_, -3098},
      {"unknown-name", other_, -3098}, {"", other_, 400},           {name, "", -1006},
  };
  for (const auto& c : cases) {
    for (const char* path : {"/unishare/collect", "/search_engine/share/collect"}) {
      EXPECT_EQ(post(path, {{"name", c.name}}, c.token).code(), c.code) << path << " " << c.name;
    }
  }
  // The refusals left the open share intact: a stranger can still collect it.
  EXPECT_EQ(post("/unishare/collect", {{"name", name}}, other_).code(), 200);
}

TEST_F(SharingTest, PublicPageShowsTheSharedCardAsAStaticPage) {
  const auto name = share({{"engineId", card_}, {"showHighlight", "true"}, {"showNote", "false"}});
  // The address shown to the owner must be the very page fetched below.
  const auto address = get("/unishare/detail", {{"engineId", card_}}, token_).data()["link"]["url"].get<std::string>();
  ASSERT_TRUE(address.ends_with("/shared/" + name)) << address;

  auto res = page(name);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  // The page must send no referrer, and its policy must block everything by default and allow
  // images only from its own origin. With no script-src, scripts fall back to 'none'.
  EXPECT_EQ(res->get_header_value("Referrer-Policy"), "no-referrer");
  const auto policy = res->get_header_value("Content-Security-Policy");
  EXPECT_NE(policy.find("default-src 'none'"), std::string::npos) << policy;
  EXPECT_NE(policy.find("img-src 'self'"), std::string::npos) << policy;
  EXPECT_EQ(policy.find("script-src"), std::string::npos) << policy;
  EXPECT_NE(res->body.find("<title>An essay</title>"), std::string::npos);
  EXPECT_NE(res->body.find("Rivers run to the sea."), std::string::npos) << "the article";
  EXPECT_NE(res->body.find("<mark>Rivers</mark>"), std::string::npos) << "the shown mark";
  EXPECT_EQ(res->body.find("private thought"), std::string::npos) << "notes stay hidden";
  // The page links into the app's own scheme, carrying the share name so the app can collect it.
  EXPECT_NE(res->body.find("href=\"vantu://unishare?name=" + name + "\""), std::string::npos);

  // After switching off, the old name and a never-issued name look the same: both give 404 with
  // the canceled text and none of the content.
  share({{"engineId", card_}}, false);
  for (const auto& gone : {name, std::string("no-such-share-name-here")}) {
    res = page(gone);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404) << gone;
    EXPECT_NE(res->body.find("Content sharing canceled"), std::string::npos) << gone;
    EXPECT_EQ(res->body.find("Rivers"), std::string::npos) << gone;
  }
}

TEST_F(SharingTest, PublicPageOfAMarkShowsOnlyThatMarkAndNothingThatRuns) {
  // The card's title contains markup, and its content carries an event attribute, a script element
  // and a javascript: link.
  const auto hostile = addCard(token_, {{"targetURL", "https://example.org/hostile"},
                                        {"title", "<b>Bold</b> title"},
                                        {"content",
                                         "<p onclick=\"steal()\">Body text</p><script>steal()</script>"
                                         "<a href=\"javascript:steal()\">link</a>"}});
  auto res = page(share({{"engineId", hostile}}));
  ASSERT_TRUE(res);
  // The title appears escaped as text; the body text survives; none of the three runnable pieces
  // reach the page.
  EXPECT_NE(res->body.find("&lt;b&gt;Bold&lt;/b&gt; title"), std::string::npos) << "titles are text";
  EXPECT_NE(res->body.find("Body text"), std::string::npos);
  for (const char* banned : {"<script", "onclick", "javascript:"})
    EXPECT_EQ(res->body.find(banned), std::string::npos) << banned;

  // A mark share with showNote on shows the highlighted text and its note, but not the rest of the
  // article.
  res = page(share({{"markId", mark_}, {"showNote", "true"}}));
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_NE(res->body.find("<mark>Rivers</mark>"), std::string::npos);
  EXPECT_NE(res->body.find("private thought"), std::string::npos) << "the note is shown when asked";
  EXPECT_EQ(res->body.find("run to the sea"), std::string::npos) << "only the mark, not its article";
}

TEST_F(SharingTest, CollectingACardBringsTheMarksItsShareShows) {
  // Each case pairs the share's switches with the expected mark count on the collected copy and
  // the expected note, where nullptr means JSON null.
  const struct {
    bool showHighlight, showNote;
    std::size_t marks;
    json note;
  } cases[] = {{false, false, 0, nullptr}, {true, false, 1, nullptr}, {true, true, 1, "private thought"}};
  for (const auto& c : cases) {
    const auto name = share({{"engineId", card_},
                             {"showHighlight", c.showHighlight ? "true" : "false"},
                             {"showNote", c.showNote ? "true" : "false"}});
    // A fresh collector per case is needed, because collecting again would reopen the earlier
    // copy. std::to_string of the bool gives "0" or "1", so the three addresses come out as
    // collector00, collector10 and collector11.
    const auto collector = signIn("collector" + std::to_string(c.marks) + std::to_string(c.showNote) + "@example.org");
    auto collected = post("/unishare/collect", {{"name", name}}, collector);
    ASSERT_EQ(collected.code(), 200) << collected.body;
    const auto copy = collected.data()["collection"]["userSearchEngineID"].get<std::string>();
    auto marks = get("/v4/bookmark/detail", {{"bookmarkId", copy}}, collector).data()["markCount"];
    EXPECT_EQ(marks, c.marks) << c.showHighlight << c.showNote;
    // With no marks copied, there is nothing for the withMarks route to show.
    if (c.marks == 0) continue;
    auto content = get("/card/content/withMarks", {{"cardId", copy}}, collector);
    ASSERT_EQ(content.code(), 200) << content.body;
    EXPECT_EQ(content.data()["marks"][0]["text"], "Rivers");
    // The note is copied only when the share shows notes; otherwise it is null.
    EXPECT_EQ(content.data()["marks"][0]["noteText"], c.note);
  }
}

TEST_F(SharingTest, OwnersListCancelAndDeleteTheirShares) {
  const auto cardName = share({{"engineId", card_}});
  const auto markName = share({{"markId", mark_}});
  // Two shares exist, so the owner's list has two entries.
  auto list = get("/unishare/list", {}, token_);
  ASSERT_EQ(list.code(), 200) << list.body;
  ASSERT_EQ(list.data().size(), 2u);
  // The mark share was made second and comes first. Its title is the mark's text, and the card
  // share's markId is null.
  EXPECT_EQ(list.data()[0]["name"], markName) << "newest first";
  EXPECT_EQ(list.data()[0]["title"], "Rivers");
  EXPECT_EQ(list.data()[0]["markId"], mark_);
  EXPECT_EQ(list.data()[1]["title"], "An essay");
  EXPECT_EQ(list.data()[1]["engineId"], card_);
  EXPECT_TRUE(list.data()[1]["markId"].is_null());
  EXPECT_TRUE(get("/unishare/list", {}, other_).data().empty()) << "each user sees only their own";

  // A stranger's delete gives 404 and leaves the share working. The owner's delete empties the
  // preview, shortens the list to one, and a repeat delete gives 404.
  EXPECT_EQ(post("/unishare/delete", {{"name", cardName}}, other_).code(), 404) << "not theirs to delete";
  EXPECT_EQ(get("/unishare/preview", {{"name", cardName}}).data()["article"]["title"], "An essay");
  ASSERT_EQ(post("/unishare/delete", {{"name", cardName}}, token_).code(), 200);
  EXPECT_EQ(get("/unishare/preview", {{"name", cardName}}).data(), json::object());
  EXPECT_EQ(get("/unishare/list", {}, token_).data().size(), 1u);
  EXPECT_EQ(post("/unishare/delete", {{"name", cardName}}, token_).code(), 404);
}

}  // namespace
}  // namespace vantu::testing
