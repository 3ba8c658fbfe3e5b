// Marks: create in the norm form, change, delete, the two list forms with their
// filters and paging, count, latest cards, one mark, export, and the card's markCount.
#include <chrono>
#include <set>
#include <thread>

#include "tests/harness.h"

namespace vantu::testing {
namespace {

// Fixture for the mark routes: each test starts with two cards owned by token_, page_ (a link card
// with a title) and memo_ (a type "2" card with content), and the helpers wrap the routes so each
// call also checks for a 200 reply.
class MarksTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    page_ = addCard(token_, {{"targetURL", "https://example.org/essay"}, {"title", "An essay"}});
    memo_ = addCard(token_, {{"type", "2"}, {"content", "a memo"}, {"title", "Memo"}});
  }
  // Builds a complete, valid create form; callers erase or replace one field to test a single
  // rule. The positions go in as strings, and CreateAnswersTheNormForm reads them back with stoi
  // to compare with the integer fields of the reply. colorType defaults to 1.
  static Fields markForm(const std::string& cardId, const std::string& text, int color = 1) {
    return {{"cardId", cardId},
            {"startParentIndex", "2"},
            {"startParentTagName", "P"},
            {"startTextOffset", "4"},
            {"endParentIndex", "3"},
            {"endParentTagName", "LI"},
            {"endTextOffset", "9"},
            {"text", text},
            {"seq", "1"},
            {"links", R"(["https://a.org/x"])"},
            {"colorType", std::to_string(color)},
            {"type", "0"}};
  }
  // Creates a mark and returns its markId, or an empty string when the reply has no mark.markId.
  // EXPECT rather than ASSERT lets the calling test carry on after a failed create.
  std::string mark(const std::string& cardId, const std::string& text, int color = 1) {
    auto reply = post("/articleMark/new", markForm(cardId, text, color), token_);
    EXPECT_EQ(reply.code(), 200) << reply.body;
    return reply.data()["mark"].value("markId", "");
  }
  // The cursor list route is the default; passing "/norm/mark/list/query" runs the same filters
  // through the page-numbered form.
  json list(const Fields& query, const std::string& path = "/norm/mark/list") {
    auto reply = get(path, query, token_);
    EXPECT_EQ(reply.code(), 200) << reply.body;
    return reply.data();
  }
  // Keeps the reply's order, which matters for cursor paging: the last id collected becomes the
  // next lastMarkId.
  std::vector<std::string> ids(const json& data) {
    std::vector<std::string> out;
    for (const auto& m : data["list"]) out.push_back(m["markId"]);
    return out;
  }
  // A card's detail, read here for markCount, which every create and delete must keep in step.
  json cardOf(const std::string& id) { return get("/v4/bookmark/detail", {{"bookmarkId", id}}, token_).data(); }
  std::string page_, memo_;
};

TEST_F(MarksTest, CreateAnswersTheNormForm) {
  auto form = markForm(page_, "highlighted words");
  // ratio is not part of markForm; only this create sends it, and the reply must carry it back as
  // the number 1.5.
  form.emplace("ratio", "1.5");
  auto reply = post("/articleMark/new", form, token_);
  ASSERT_EQ(reply.code(), 200) << reply.body;
  const auto m = reply.data()["mark"];
  // Only the id's length is checked, not its digits.
  EXPECT_EQ(m["markId"].get<std::string>().size(), 19u);
  EXPECT_EQ(m["cardId"], page_);
  EXPECT_EQ(m["index"], 1);
  EXPECT_EQ(m["text"], "highlighted words");
  EXPECT_EQ(m["colorType"], 1);
  EXPECT_EQ(m["sourceType"], 0);
  EXPECT_TRUE(m["noteText"].is_null());
  EXPECT_EQ(m["links"], json::array({"https://a.org/x"}));
  EXPECT_EQ(m["ratio"], 1.5);
  for (const char* field : {"startParentIndex", "startTextOffset", "endParentIndex", "endTextOffset"}) {
    EXPECT_EQ(m[field], std::stoi(form.find(field)->second)) << field;
  }
  EXPECT_EQ(m["startParentTagName"], "P");
  EXPECT_EQ(m["endParentTagName"], "LI");
  EXPECT_EQ(cardOf(page_)["markCount"], 1);
  // The new mark is also listed under the card's content.
  EXPECT_EQ(get("/card/content/withMarks", {{"cardId", page_}}, token_).data()["marks"][0]["markId"], m["markId"]);

  // Returns a copy of the base form with one field removed and, unless value is empty, put back
  // with the new value; an empty value therefore tests a missing field.
  auto with = [&](const std::string& name, const std::string& value) {
    auto f = markForm(page_, "x");
    f.erase(name);
    if (!value.empty()) f.emplace(name, value);
    return f;
  };
  // Text of 8000 characters is accepted and 8001 is refused with -3000, and noteText has the same
  // limit. An unknown card gives 404, a missing cardId or offset gives 400, colorType 9 is out of
  // range, links must be a JSON array, and a ratio of nan is refused.
  const struct {
    Fields form;
    int code;
  } cases[] = {
      {with("text", std::string(8000, 'w')), 200},
      {with("text", std::string(8001, 'w')), -3000},
      {with("noteText", std::string(8001, 'n')), -3000},
      {with("cardId", "999999"), 404},
      {with("cardId", ""), 400},
      {with("startTextOffset", ""), 400},
      {with("colorType", "9"), 400},
      {with("links", "{\"a\":1}"), 400},
      {with("ratio", "nan"), 400},
  };
  for (const auto& c : cases) EXPECT_EQ(post("/articleMark/new", c.form, token_).code(), c.code);
  // Of the nine cases only the first creates a mark, so markCount goes from 1 to 2.
  EXPECT_EQ(cardOf(page_)["markCount"], 2);
}

TEST_F(MarksTest, UpdateRecolourAndDeleteKeepMarkCountTrue) {
  const auto a = mark(page_, "a");
  const auto b = mark(page_, "b");
  const auto c = mark(memo_, "c");
  // The update form names the mark as markID, with a capital ID, unlike the markId of replies.
  ASSERT_EQ(post("/mark/update", {{"markID", a}, {"colorType", "3"}, {"sourceType", "2"}, {"noteText", "why"}}, token_)
                .code(),
            200);
  auto one = get("/search_engine/mark/" + a, {}, token_).data();
  EXPECT_EQ(one["colorType"], 3);
  EXPECT_EQ(one["sourceType"], 2);
  EXPECT_EQ(one["noteText"], "why");
  EXPECT_EQ(one["card"]["cardId"], page_);
  EXPECT_EQ(one["card"]["url"], "https://example.org/essay");
  // A colour change alone keeps the note.
  ASSERT_EQ(post("/mark/update", {{"markID", a}, {"colorType", "4"}, {"sourceType", "2"}}, token_).code(), 200);
  EXPECT_EQ(get("/search_engine/mark/" + a, {}, token_).data()["noteText"], "why");
  // The 8000 character limit on noteText holds on update as well.
  EXPECT_EQ(post("/mark/update", {{"markID", a}, {"noteText", std::string(8001, 'n')}}, token_).code(), -3000);
  // A well-formed 19-digit id that names no mark gives 404.
  EXPECT_EQ(post("/mark/update", {{"markID", "1234567890123456789"}, {"colorType", "1"}}, token_).code(), 404);

  // An unknown id in the comma-separated list is skipped rather than refused, so changed counts
  // only the 2 real marks out of 3.
  auto recolored =
      post("/marks/color/update", {{"ids", b + "," + c + ",1234567890123456789"}, {"colorType", "5"}}, token_);
  EXPECT_EQ(recolored.data()["changed"], 2);
  EXPECT_EQ(get("/search_engine/mark/" + c, {}, token_).data()["colorType"], 5);

  // a, b and c: three marks across both cards.
  EXPECT_EQ(get("/mark/count", {}, token_).data(), 3);
  ASSERT_EQ(post("/mark/delete/" + a, {}, token_).code(), 200);
  // Deleting the same mark twice is not a silent success: the second call gives 404.
  EXPECT_EQ(post("/mark/delete/" + a, {}, token_).code(), 404);
  // page_ carried a and b, so one remains.
  EXPECT_EQ(cardOf(page_)["markCount"], 1);
  // b is on page_ and c on memo_; after this one bulk call both cards drop to 0.
  EXPECT_EQ(post("/marks/delete", {{"ids", b + "," + c}}, token_).data()["changed"], 2);
  EXPECT_EQ(cardOf(page_)["markCount"], 0);
  EXPECT_EQ(cardOf(memo_)["markCount"], 0);
  EXPECT_EQ(get("/mark/count", {}, token_).data(), 0);
  EXPECT_EQ(list({})["totalCounts"], 0);
  EXPECT_TRUE(list({})["list"].empty());
}

TEST_F(MarksTest, PagingNeitherSkipsNorRepeats) {
  std::set<std::string> all;
  // 65 marks: odd i go on page_ (32) and even i on memo_ (33), so both cards feed the one list.
  for (int i = 0; i < 65; ++i) all.insert(mark(i % 2 ? page_ : memo_, "mark " + std::to_string(i)));
  for (const char* asc : {"true", "false"}) {
    std::vector<std::string> seen;
    std::string cursor;
    // Each request passes the last id seen as lastMarkId and stops at an empty page or after five
    // requests, so five pages must hold every mark.
    for (int page = 0; page < 5; ++page) {
      Fields query{{"asc", asc}};
      if (!cursor.empty()) query.emplace("lastMarkId", cursor);
      auto data = list(query);
      // totalCounts is read only on the first page; in the "false" pass all holds 64, since the
      // "true" pass deleted one mark.
      if (page == 0) {
        EXPECT_EQ(data["totalCounts"], all.size());
      }
      if (data["list"].empty()) break;
      for (const auto& id : ids(data)) seen.push_back(id);
      cursor = seen.back();
      // Only after the first page: its first mark is deleted and removed from both seen and all,
      // while the cursor, the last mark of the page, stays valid.
      if (page == 0) {
        // A mark deleted behind the cursor moves nothing that is still to come.
        ASSERT_EQ(post("/mark/delete/" + seen.front(), {}, token_).code(), 200);
        all.erase(seen.front());
        seen.erase(seen.begin());
      }
    }
    // No id is seen twice, and together the pages give exactly the marks still present.
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), seen.size());
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()), all);
  }
  std::vector<std::string> paged;
  // By this point two marks have been deleted, so 63 remain; pages 1 to 3 with orderType 3 must
  // cover all 63, and each page reports pageCount 3.
  for (int page = 1; page <= 3; ++page) {
    auto data = list({{"asc", "true"}, {"orderType", "3"}, {"page", std::to_string(page)}}, "/norm/mark/list/query");
    EXPECT_EQ(data["pageCount"], 3);
    for (const auto& id : ids(data)) paged.push_back(id);
  }
  EXPECT_EQ(std::set<std::string>(paged.begin(), paged.end()), all);
  EXPECT_EQ(paged.size(), all.size());
  // A lastMarkId that names no mark of this user is refused with 400 instead of giving an empty
  // list.
  EXPECT_EQ(get("/norm/mark/list", {{"lastMarkId", "999"}}, token_).code(), 400);
}

TEST_F(MarksTest, FiltersNarrowTheList) {
  // yellow is colour 1 on page_; green is colour 2 on memo_ and is the only mark with a note.
  const auto yellow = mark(page_, "Alpha beta", 1);
  const auto green = mark(memo_, "gamma 100%", 2);
  ASSERT_EQ(post("/mark/update", {{"markID", green}, {"noteText", "delta note"}}, token_).code(), 200);
  // Each query runs against both list forms, and totalCounts must match the expected set's size.
  // ALPHA finds "Alpha", so keyword matching ignores case; "%" finds only the "100%" mark, so it
  // is matched literally. "example.org" occurs only in page_'s URL: fieldType 1 finds it and
  // fieldType 0 does not, while "essay" is in both the title and the URL.
  const struct {
    Fields query;
    std::set<std::string> expected;
  } cases[] = {
      {{}, {yellow, green}},
      {{{"filters", "2"}}, {green}},
      {{{"filters", "0"}, {"isArticle", "false"}}, {yellow}},
      {{{"filters", "0"}, {"isArticle", "true"}}, {}},
      {{{"colorTypes", "2,3"}}, {green}},
      {{{"engineID", page_}}, {yellow}},
      {{{"keyword", "ALPHA"}}, {yellow}},
      {{{"keyword", "delta"}}, {green}},
      {{{"keyword", "%"}}, {green}},
      {{{"keyword", "essay"}, {"fieldType", "0"}}, {yellow}},
      {{{"keyword", "example.org"}, {"fieldType", "1"}}, {yellow}},
      {{{"keyword", "example.org"}, {"fieldType", "0"}}, {}},
  };
  for (const auto& c : cases) {
    for (const char* path : {"/norm/mark/list", "/norm/mark/list/query"}) {
      auto data = list(c.query, path);
      const auto got = ids(data);
      EXPECT_EQ(std::set<std::string>(got.begin(), got.end()), c.expected) << path << " " << json(c.query).dump();
      EXPECT_EQ(data["totalCounts"], c.expected.size());
    }
  }
  // colorTypes outside the known range is refused rather than ignored.
  EXPECT_EQ(get("/norm/mark/list", {{"colorTypes", "7"}}, token_).code(), 400);
}

TEST_F(MarksTest, LatestCardsAndBinnedCards) {
  (void)mark(page_, "first");
  // The wait makes the memo's mark strictly the later one, so memo_ must come first in latest.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const auto onMemo = mark(memo_, "second");
  auto latest = get("/mark/search_engine/latest", {}, token_).data();
  // Two cards, each with one mark.
  ASSERT_EQ(latest.size(), 2u);
  EXPECT_EQ(latest[0]["userSearchEngineID"], memo_);
  EXPECT_EQ(latest[0]["markCount"], 1);
  // A card in the recycle bin hides its marks; recovered, they are back.
  ASSERT_EQ(post("/search_engine/delete/" + memo_, {}, token_).code(), 200);
  // Only the mark on page_ is still counted.
  EXPECT_EQ(get("/mark/count", {}, token_).data(), 1);
  EXPECT_EQ(get("/search_engine/mark/" + onMemo, {}, token_).code(), 404);
  EXPECT_EQ(get("/mark/search_engine/latest", {}, token_).data().size(), 1u);
  ASSERT_EQ(post("/search_engine/recycle/recover/" + memo_, {}, token_).code(), 200);
  // After recovery the cursor list counts both marks again.
  EXPECT_EQ(list({})["totalCounts"], 2);
}

TEST_F(MarksTest, ExportAsTextMarkdownAndHtml) {
  // A newline, angle brackets and, in the note, an ampersand show how each format treats them.
  const auto a = mark(page_, "line one\nline <two>");
  ASSERT_EQ(post("/mark/update", {{"markID", a}, {"noteText", "my & note"}}, token_).code(), 200);
  // A type "1" mark with empty text and a url; every export format prints the url where text would
  // go, and in html only as quoted text, not as a link.
  auto media = markForm(page_, "");
  // emplace does not replace an existing key, so type is erased first.
  media.erase("type");
  media.emplace("type", "1");
  media.emplace("url", "javascript:alert(1)");
  const std::string b = post("/articleMark/new", media, token_).data()["mark"]["markId"];
  const auto ids = a + "," + b;
  const struct {
    const char* type;
    std::string expected;
  } cases[] = {
      {"text", "line one\nline <two>\nmy & note\n\njavascript:alert(1)"},
      {"md", "> line one\n> line <two>\n\nmy & note\n\n> javascript:alert(1)"},
      {"html",
       "<blockquote>line one<br>line &lt;two&gt;</blockquote><p>my &amp; note</p>\n"
       "<blockquote>javascript:alert(1)</blockquote>"},
  };
  for (const auto& c : cases) {
    auto reply = post("/marks/export/text", {{"markIds", ids}, {"type", c.type}}, token_);
    ASSERT_EQ(reply.code(), 200) << reply.body;
    EXPECT_EQ(reply.data(), c.expected) << c.type;
  }
  // An unknown type and a missing markIds are both refused with 400.
  EXPECT_EQ(post("/marks/export/text", {{"markIds", ids}, {"type", "pdf"}}, token_).code(), 400);
  EXPECT_EQ(post("/marks/export/text", {{"type", "md"}}, token_).code(), 400);
}

// Everything the second user tries on the first user's mark acts as if it did not exist. Lists
// count 0, a cursor naming the mark is refused like an unknown id, and single-mark calls give 404.
// Bulk calls report 0 changed, and export returns an empty string. Afterwards the owner's mark is
// unchanged.
TEST_F(MarksTest, ASecondUserSeesAndChangesNothing) {
  const auto a = mark(page_, "private words");
  const auto other = signIn("other@example.org");
  EXPECT_EQ(get("/norm/mark/list", {}, other).data()["totalCounts"], 0);
  EXPECT_EQ(get("/norm/mark/list/query", {{"keyword", "private"}}, other).data()["totalCounts"], 0);
  EXPECT_EQ(get("/norm/mark/list", {{"lastMarkId", a}}, other).code(), 400);
  EXPECT_EQ(get("/mark/count", {}, other).data(), 0);
  EXPECT_TRUE(get("/mark/search_engine/latest", {}, other).data().empty());
  EXPECT_EQ(get("/search_engine/mark/" + a, {}, other).code(), 404);
  EXPECT_EQ(post("/articleMark/new", markForm(page_, "x"), other).code(), 404);
  EXPECT_EQ(post("/mark/update", {{"markID", a}, {"colorType", "2"}}, other).code(), 404);
  EXPECT_EQ(post("/marks/color/update", {{"ids", a}, {"colorType", "2"}}, other).data()["changed"], 0);
  EXPECT_EQ(post("/mark/delete/" + a, {}, other).code(), 404);
  EXPECT_EQ(post("/marks/delete", {{"ids", a}}, other).data()["changed"], 0);
  EXPECT_EQ(post("/marks/export/text", {{"markIds", a}, {"type", "text"}}, other).data(), "");
  auto mine = get("/search_engine/mark/" + a, {}, token_).data();
  EXPECT_EQ(mine["colorType"], 1);
  EXPECT_EQ(cardOf(page_)["markCount"], 1);
}

}  // namespace
}  // namespace vantu::testing
