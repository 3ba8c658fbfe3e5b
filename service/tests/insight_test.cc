// Insight: generated in the background from the card's own text; suggested
// highlights are AI marks whose positions resolve to their text in the article.
#include <chrono>
#include <set>
#include <thread>

#include "tests/harness.h"

namespace vantu::testing {
namespace {

// The article's paragraphs: their HTML and the text the page holds for them.
struct Paragraph {
  // html is what goes into the article; text is what the reader's page holds once entities are
  // decoded and tags dropped. Mark offsets are checked against text.
  std::string html, text;
};

// The second paragraph checks that &amp; counts as one character. The third starts with a
// four-byte UTF-8 character, which is two UTF-16 units, and wraps a word in <b>, so offsets must
// skip the markup and count the extra unit.
const std::vector<Paragraph> kParagraphs = {
    {"Rivers shape the land they cross. A river carries sediment from mountains to the sea.",
     "Rivers shape the land they cross. A river carries sediment from mountains to the sea."},
    {"The sediment builds deltas where the river meets the sea &amp; slows. Deltas are rich farmland.",
     "The sediment builds deltas where the river meets the sea & slows. Deltas are rich farmland."},
    {"\xF0\x9F\x8C\x8A <b>Floods</b> spread river sediment over the plain. Farmers welcomed the river floods for "
     "centuries.",
     "\xF0\x9F\x8C\x8A Floods spread river sediment over the plain. Farmers welcomed the river floods for centuries."},
    {"Dams hold back river sediment today. Without sediment the delta shrinks and the sea advances.",
     "Dams hold back river sediment today. Without sediment the delta shrinks and the sea advances."},
};

// A heading opens the article and a second heading stands before the third paragraph; the
// generated questions name these two headings in order.
std::string article() {
  std::string html = "<h2>How rivers move sediment</h2>";
  for (std::size_t i = 0; i < kParagraphs.size(); ++i) {
    if (i == 2) html += "<h2>Floods and dams</h2>";
    html += "<p>" + kParagraphs[i].html + "</p>";
  }
  return html;
}

// Mark offsets count UTF-16 units, so the expected text is converted before slicing. The lead byte
// gives the sequence length: ≥0xF0 is four bytes, ≥0xE0 three, ≥0xC0 two. 0x7F >> n keeps its
// payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four. Each continuation byte then
// adds six bits.
std::u16string utf16(const std::string& utf8) {
  std::u16string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    const int n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    // Code points from 0x10000 up become a surrogate pair. The high unit takes the top ten bits of
    // the amount above 0x10000 and the low unit the bottom ten, so 0x10000 itself gives 0xD800
    // then 0xDC00.
    if (cp >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += n;
  }
  return out;
}

class InsightTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // Every test starts from one card whose content is the article; no insight exists for it until
    // generate is posted.
    card_ = addCard(
        token_,
        {{"targetURL", "https://example.org/rivers"}, {"title", "Rivers and sediment"}, {"content", article()}});
  }
  json insight(const std::string& card, const std::string& token) {
    auto reply = get("/card/insight/" + card, {}, token);
    EXPECT_EQ(reply.code(), 200) << reply.body;
    return reply.data();
  }
  // Waits for the background generation, as the reader's poll does.
  json generated(const std::string& card) {
    // Up to 500 polls 10 ms apart, about five seconds plus request time, until status is 3; any
    // other status keeps waiting.
    for (int i = 0; i < 500; ++i) {
      auto data = insight(card, token_);
      if (data["status"] == 3) return data;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "insight never generated";
    return {};
  }
  std::string card_;
};

TEST_F(InsightTest, GeneratesSummaryQuestionsAndHighlightsInsideTheText) {
  // Status is 1 before any request to generate.
  EXPECT_EQ(insight(card_, token_)["status"], 1) << "NotGenerated before asking";
  ASSERT_EQ(post("/card/insight/generate/" + card_, {}, token_).code(), 200);
  const auto data = generated(card_);
  EXPECT_EQ(data["summaryResult"], 1);
  EXPECT_EQ(data["aiMarkResult"], 1);
  const std::string summary = data["summary"]["summary"];
  EXPECT_NE(summary.find("sediment"), std::string::npos) << summary;
  EXPECT_EQ(data["summary"]["qas"][0]["q"], "What does the article say about “How rivers move sediment”?");
  EXPECT_EQ(data["summary"]["qas"][1]["q"], "What does the article say about “Floods and dams”?");
  EXPECT_FALSE(data["isRead"].get<bool>());

  ASSERT_FALSE(data["marks"].empty());
  for (const auto& mark : data["marks"]) {
    // sourceType 1 marks a suggestion; posting sourceType 2 to /mark/update is how a user keeps
    // one, as the tests below do.
    EXPECT_EQ(mark["sourceType"], 1);
    EXPECT_EQ(mark["startParentTagName"], "P");
    EXPECT_EQ(mark["startParentIndex"], mark["endParentIndex"]);
    // startParentIndex indexes kParagraphs, so it counts P elements only, not the headings between
    // them.
    const auto index = mark["startParentIndex"].get<std::size_t>();
    ASSERT_LT(index, kParagraphs.size());
    const auto text = utf16(kParagraphs[index].text);
    const auto start = mark["startTextOffset"].get<std::size_t>(), end = mark["endTextOffset"].get<std::size_t>();
    ASSERT_LE(end, text.size()) << mark;
    // The slice of the paragraph's UTF-16 text between the two offsets must equal the mark's own
    // text.
    EXPECT_EQ(text.substr(start, end - start), utf16(mark["text"].get<std::string>())) << mark;
  }
  auto withMarks = get("/card/content/withMarks", {{"cardId", card_}}, token_);
  EXPECT_EQ(withMarks.data()["marks"].size(), data["marks"].size()) << "the reader draws them as ghost highlights";

  auto more = get("/card/insight/moreQas/" + card_, {}, token_);
  ASSERT_EQ(more.code(), 200);
  ASSERT_FALSE(more.data().empty());
  // Each further question comes with a non-empty answer.
  EXPECT_FALSE(more.data()[0]["a"].get<std::string>().empty());
}

TEST_F(InsightTest, RegeneratingReplacesSuggestionsButKeepsAdoptedOnes) {
  ASSERT_EQ(post("/card/insight/generate/" + card_, {}, token_).code(), 200);
  const auto first = generated(card_)["marks"];
  // The first suggestion is kept, making it the user's mark, before the second generation runs.
  const std::string adopted = first[0]["markId"];
  ASSERT_EQ(post("/mark/update", {{"markID", adopted}, {"sourceType", "2"}}, token_).code(), 200);
  ASSERT_EQ(post("/card/insight/generate/" + card_, {}, token_).code(), 200);
  const auto second = generated(card_)["marks"];
  std::set<std::string> oldIds, ranges;
  for (const auto& m : first) oldIds.insert(m["markId"]);
  int kept = 0;
  for (const auto& m : second) {
    if (m["markId"] == adopted)
      ++kept;
    else
      EXPECT_FALSE(oldIds.contains(m["markId"])) << "old suggestions give way";
    // Each mark gets a range key; a duplicate key would mean the same passage was offered twice,
    // including the kept passage offered again.
    const auto range =
        m["startParentIndex"].dump() + ":" + m["startTextOffset"].dump() + "-" + m["endTextOffset"].dump();
    EXPECT_TRUE(ranges.insert(range).second) << "the adopted passage is not suggested again: " << range;
  }
  // The kept mark survives regeneration exactly once and every other mark is new, yet the total
  // stays the same.
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(second.size(), first.size());
}

// Suggestions are drawn in the reader but are not the user's marks: they stay out of
// lists, counts and exports, and do not move the card in "Date updated" lists, until kept.
TEST_F(InsightTest, SuggestionsAreNotTheUsersMarksUntilKept) {
  const auto detail = [&] { return get("/v4/bookmark/detail", {{"bookmarkId", card_}}, token_).data(); };
  // Seven counts of the user's own marks from different endpoints must all agree: 0 while there
  // are only suggestions, 1 once one is kept.
  const auto ownMarks = [&] {
    return std::vector<json>{get("/mark/count", {}, token_).data(),
                             get("/norm/mark/list", {}, token_).data()["totalCounts"],
                             get("/norm/mark/list", {{"engineID", card_}}, token_).data()["totalCounts"],
                             get("/norm/mark/list/query", {{"orderType", "1"}}, token_).data()["totalCounts"],
                             get("/mark/search_engine/latest", {}, token_).data().size(),
                             detail()["markCount"],
                             get("/v2/statistical", {}, token_).data()["markCount"]};
  };
  const std::string created = detail()["updateTime"];
  // The pause makes any write to the card produce a later updateTime, so an unchanged value shows
  // that generating did not touch the card.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(post("/card/insight/generate/" + card_, {}, token_).code(), 200);
  const auto suggested = generated(card_)["marks"];
  ASSERT_FALSE(suggested.empty());

  EXPECT_EQ(ownMarks(), std::vector<json>(7, 0));
  EXPECT_EQ(detail()["updateTime"], created);
  // Exporting a suggestion by id gives empty text, and exporting the card finds none of the user's
  // marks and answers 404.
  EXPECT_EQ(post("/marks/export/text", {{"markIds", suggested[0]["markId"]}, {"type", "text"}}, token_).data(), "");
  EXPECT_EQ(post("/marks/export", {{"engineId", card_}, {"type", "text"}}, token_).code(), 404);
  // The reader and the "ghost-highlight" link still reach them.
  EXPECT_EQ(get("/card/content/withMarks", {{"cardId", card_}}, token_).data()["marks"].size(), suggested.size());
  EXPECT_EQ(get("/search_engine/mark/" + suggested[0]["markId"].get<std::string>(), {}, token_).code(), 200);

  // Keeping one is the user's act: it becomes a mark and the card is updated.
  ASSERT_EQ(post("/mark/update", {{"markID", suggested[0]["markId"]}, {"sourceType", "2"}}, token_).code(), 200);
  EXPECT_EQ(ownMarks(), std::vector<json>(7, 1));
  const std::string kept = detail()["updateTime"];
  // updateTime strings are compared as text, which follows time order only while both use the same
  // fixed format.
  EXPECT_GT(kept, created);

  // New suggestions replacing the old ones leave the card as it was.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(post("/card/insight/generate/" + card_, {}, token_).code(), 200);
  generated(card_);
  EXPECT_EQ(ownMarks(), std::vector<json>(7, 1));
  // After regenerating, the kept mark still counts and the card's updateTime stays where keeping
  // left it.
  EXPECT_EQ(detail()["updateTime"], kept);
}

TEST_F(InsightTest, ReadAndRate) {
  // Reading is refused with 404 until an insight has been generated.
  EXPECT_EQ(post("/v2/card/insight/read/" + card_, {}, token_).code(), 404) << "nothing to read yet";
  ASSERT_EQ(post("/card/insight/generate/" + card_, {}, token_).code(), 200);
  generated(card_);
  ASSERT_EQ(post("/v2/card/insight/read/" + card_, {}, token_).code(), 200);
  EXPECT_TRUE(insight(card_, token_)["summary"]["isRead"].get<bool>());
  // Rates 1 and 2 are stored, and an empty form clears the rate to 0. Rate 3 is refused with 400,
  // and the rate stays at the 0 the row before left.
  const struct {
    Fields form;
    int code;
    int rate;
  } cases[] = {
      {{{"rate", "1"}}, 200, 1},
      {{{"rate", "2"}}, 200, 2},
      {{}, 200, 0},
      {{{"rate", "3"}}, 400, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(post("/v2/card/insight/rate/" + card_, c.form, token_).code(), c.code);
    EXPECT_EQ(insight(card_, token_)["rate"], c.rate);
  }
}

TEST_F(InsightTest, ShortContentAndNonArticlesAreRefused) {
  const auto shortCard = addCard(token_, {{"targetURL", "https://example.org/s"}, {"content", "<p>Too short.</p>"}});
  const auto link = addCard(token_, {{"targetURL", "https://example.org/plain"}});
  const auto memo = addCard(token_, {{"type", "2"}, {"content", std::string(400, 'm')}});
  // Short content and a card with no content both answer -1050, while a memo card (type 2) answers
  // 400; a refused request leaves the status at 1.
  EXPECT_EQ(post("/card/insight/generate/" + shortCard, {}, token_).code(), -1050);
  EXPECT_EQ(post("/card/insight/generate/" + link, {}, token_).code(), -1050);
  EXPECT_EQ(post("/card/insight/generate/" + memo, {}, token_).code(), 400);
  EXPECT_EQ(insight(shortCard, token_)["status"], 1);
}

TEST_F(InsightTest, AnotherUserCannotReadOrTouchTheInsight) {
  ASSERT_EQ(post("/card/insight/generate/" + card_, {}, token_).code(), 200);
  generated(card_);
  const auto other = signIn("other@example.org");
  EXPECT_EQ(get("/card/insight/" + card_, {}, other).code(), 404);
  EXPECT_EQ(get("/card/insight/moreQas/" + card_, {}, other).code(), 404);
  // Every write path answers another user with 404, and the rate that user sends never reaches the
  // insight.
  for (const char* path : {"/card/insight/generate/", "/v2/card/insight/read/", "/v2/card/insight/rate/"}) {
    EXPECT_EQ(post(path + card_, {{"rate", "2"}}, other).code(), 404) << path;
  }
  // A rate of 0 and isRead false show that nothing the other user sent was applied.
  EXPECT_EQ(insight(card_, token_)["rate"], 0);
  EXPECT_FALSE(insight(card_, token_)["summary"]["isRead"].get<bool>());
}

TEST_F(InsightTest, LanguageIsValidatedAndWritesTheQuestions) {
  EXPECT_EQ(get("/settings/ai/language", {}, token_).data(), "English");
  // The name must match a known language exactly: case matters, and the empty string is refused.
  for (const char* bad : {"Klingon", "english", ""}) {
    EXPECT_EQ(post("/settings/ai/language/update", {{"aiLanguage", bad}}, token_).code(), 400) << bad;
  }
  ASSERT_EQ(post("/settings/ai/language/update", {{"aiLanguage", "Simplified Chinese"}}, token_).code(), 200);
  EXPECT_EQ(get("/settings/ai/language", {}, token_).data(), "Simplified Chinese");
  // The setting belongs to one user; a new user still gets English.
  EXPECT_EQ(get("/settings/ai/language", {}, signIn("other@example.org")).data(), "English");
  ASSERT_EQ(post("/card/insight/generate/" + card_, {}, token_).code(), 200);
  // The question template follows the chosen language, while the heading is quoted as the article
  // writes it.
  EXPECT_EQ(generated(card_)["summary"]["qas"][0]["q"], "文章关于“How rivers move sediment”讲了什么？");
}

}  // namespace
}  // namespace vantu::testing
