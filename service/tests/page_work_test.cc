// Saved links become readable cards in the background: the page is fetched
// from a loopback web server, its article extracted, a snapshot stored, the
// card marked finished, and the article found by full-text search.
#include <unicode/ucnv.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <httplib.h>

#include "tests/loopback_server.h"
#include "tests/transfer_helpers.h"

namespace vantu::testing {
namespace {

// Long paragraphs with numbers, commas and full sentences, so the extractor takes them as the
// article body. The word keeps each page's text unique for search; for example
// paragraphs("pinniped", 6) numbers them 0 to 5, and finding "number 5" shows the last one was
// kept.
std::string paragraphs(const std::string& word, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += "<p>The " + word + " paragraph number " + std::to_string(i) +
            " carries enough words, commas, and sentences to read as the body of an article. It goes on a little "
            "longer, so that it scores well.</p>";
  }
  return text;
}

// Converts with ICU from UTF-8 to GBK. In GBK an ASCII byte stays one byte and a three-byte UTF-8
// Chinese character becomes two, so twice the input plus 16 is ample. On failure the result is
// empty.
std::string toGbk(const std::string& utf8) {
  UErrorCode status = U_ZERO_ERROR;
  std::string out(utf8.size() * 2 + 16, '\0');
  const auto length = ucnv_convert("GBK", "UTF-8", out.data(), static_cast<int32_t>(out.size()), utf8.data(),
                                   static_cast<int32_t>(utf8.size()), &status);
  out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
  return out;
}

// UTF-8 text that must come back unchanged after the page is served in GBK; tests repeat it so the
// page reads as an article.
const std::string kChinese = "汉字的内容，这是一段很长的中文文章，用来测试编码转换。";

// A tiny PNG, served as the article's image and inlined into the snapshot.
const std::string kPng("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

// Adds a loopback web server, pages_, with fixed routes. It is bound and listening before
// TransferTest::SetUp starts the service, so the port is known and pages can be fetched from the
// first card on.
class PageWorkTest : public TransferTest {
 protected:
  // Lets this fixture fetch loopback addresses; InternalFetchRefusedTest puts back the default.
  void configure(ServiceOptions& options) override { options.fetchInternalAddresses = true; }

  void SetUp() override {
    // The article route carries a nav and a footer to be dropped, plus one image of each kind: a
    // relative src, a data-URI placeholder with data-src, a srcset, a placeholder inside a div and
    // a real image inside noscript.
    pages_.Get("/article", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(
          "<html lang=\"en\"><head><title>Harbour Seals | Coast News</title>"
          "<meta property=\"og:site_name\" content=\"Coast News\"><meta name=\"author\" content=\"Ann Writer\">"
          "<link rel=\"stylesheet\" href=\"/style.css\"></head><body><nav><a href=\"/\">Home</a> <a "
          "href=\"/x\">News</a></nav>"
          "<article><h1>Harbour Seals</h1>" +
              paragraphs("pinniped", 6) +
              "<img src=\"/pic.png\" alt=\"relative\">"
              "<img src=\"data:image/gif;base64,R0lGODlhAQABAAAAACw=\" data-src=\"/lazy.png\" alt=\"lazy\">"
              "<img srcset=\"/small.png 300w, /large.png 1200w\" alt=\"set\">"
              "<div><img src=\"/placeholder.gif\" alt=\"hidden\"></div><noscript><img src=\"/real.png\" "
              "alt=\"fallback\"></noscript>"
              "<p>See <a href=\"/more\">more</a>.</p></article>"
              "<footer>Copyright footer text that is not the article at all.</footer></body></html>",
          "text/html; charset=utf-8");
    });
    // The stylesheet points at /pic.png through url(), so the snapshot must inline both the CSS
    // and the image it names.
    pages_.Get("/style.css", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("body { background: url(/pic.png) }", "text/css");
    });
    pages_.Get("/pic.png", [](const httplib::Request&, httplib::Response& res) { res.set_content(kPng, "image/png"); });
    // /hop1 reaches /article after two redirects, while /loop redirects to itself and never ends,
    // so the fetch has to give up.
    pages_.Get("/hop1", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hop2"); });
    pages_.Get("/hop2", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/article"); });
    pages_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    // 11 << 20 is 11,534,336 spaces; FailuresFinishTheCardWithoutContent expects neither content
    // nor snapshot from it.
    pages_.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<title>Too big</title>" + paragraphs("oversized", 3) + std::string(11 << 20, ' '), "text/html");
    });
    // HTML inside a JSON string with a JSON content type; no content and no snapshot are expected.
    pages_.Get("/data", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"article": ")" + paragraphs("json", 3) + "\"}", "application/json");
    });
    // Only a nav and no text: the page is fetched and snapshotted but yields no content.
    pages_.Get("/empty", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html><body><nav><a href=\"/\">Home</a></nav></body></html>", "text/html");
    });
    // Here the charset is given only in the Content-Type header; in /gbk-meta it is only in a meta
    // tag naming gb2312, with a bare text/html. Each page has its own Latin word to search for.
    pages_.Get("/gbk-header", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(toGbk("<html><body><article><p>" + kChinese + kChinese + " zebracorn</p><p>" + kChinese +
                            kChinese + kChinese + "</p></article></body></html>"),
                      "text/html; charset=GBK");
    });
    pages_.Get("/gbk-meta", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(toGbk("<html><head><meta charset=\"gb2312\"></head><body><article><p>" + kChinese + kChinese +
                            " okapifish</p><p>" + kChinese + kChinese + kChinese + "</p></article></body></html>"),
                      "text/html");
    });
    // Holds each kind of active content that expectNothingRuns looks for, plus a style attribute
    // and a form.
    pages_.Get("/hostile", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(
          "<html><head><script>steal()</script><base href=\"javascript:alert(1)//\"></head>"
          "<body onload=\"steal()\"><article>" +
              paragraphs("hostile", 4) +
              "<p onclick=\"steal()\">Click <a href=\"javascript:steal()\">here</a> and "
              "<a href=\" JaVaScRiPt:steal()\">there</a>.</p>"
              "<img src=\"/pic.png\" onerror=\"steal()\" alt=\"x\">"
              "<iframe src=\"/frame\"><iframe src=\"/inner\"></iframe></iframe>"
              "<form action=\"/post\"><input name=\"q\"><button formaction=\"javascript:x()\">Go</button></form>"
              "<svg><script>steal()</script></svg><object data=\"/x.swf\"></object>"
              "<p style=\"background:url(javascript:steal())\">Styled paragraph with text enough to stay.</p>"
              "</article></body></html>",
          "text/html");
    });
    // Holds its server thread until released_ is set, checking every 20 ms, so a test can see a
    // card while its page work is still pending.
    pages_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      while (!released_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      res.set_content("<title>Slow</title><article>" + paragraphs("patient", 4) + "</article>", "text/html");
    });
    pages_.Get("/short", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html><body><p>Just one short line.</p></body></html>", "text/html");
    });
    // Binds a free port on loopback; listenInBackground returns only once the server is running.
    port_ = pages_.bind_to_any_port("127.0.0.1");
    thread_ = listenInBackground(pages_);
    TransferTest::SetUp();
  }

  // released_ is set first so any /slow handler returns; the service is torn down next, then
  // pages_ is stopped and its thread joined.
  void TearDown() override {
    released_ = true;
    TransferTest::TearDown();
    pages_.stop();
    thread_.join();
  }

  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // The card once its page work has finished (bounded wait).
  json finishedCard(const std::string& id) {
    json card;
    // Up to 150 polls 100 ms apart, about 15 seconds. The last card read is returned even if
    // unfinished; the EXPECT records the failure.
    for (int i = 0; i < 150; ++i) {
      card = get("/v4/bookmark/detail", {{"bookmarkId", id}}, token_).data();
      if (card.value("finished", false)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(card.value("finished", false)) << card;
    return card;
  }

  // Fetches the snapshot file directly, with the token in Authorization. The
  // Content-Security-Policy header is returned in the contentType field, and a failed connection
  // gives an empty RawReply.
  RawReply snapshotOf(const json& card) {
    httplib::Client client("127.0.0.1", service_->port());
    auto result = client.Get("/files/file/" + card["archiveName"].get<std::string>(), {{"Authorization", token_}});
    if (!result) return {};
    return {result->status, result->get_header_value("Content-Security-Policy"), result->body};
  }

  httplib::Server pages_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> released_ = false;
};

void expectNothingRuns(const std::string& html) {
  for (const char* banned :
       {"<script", "onerror", "onload", "onclick", "javascript:", "<iframe", "<object", "formaction", "<base"}) {
    EXPECT_EQ(html.find(banned), std::string::npos) << banned << " in " << html;
  }
}

TEST_F(PageWorkTest, ArticleCardIsReadableSearchableAndSnapshotted) {
  // Starting at /hop1 means redirects are followed and the final /article address is the base for
  // absolute links.
  const auto id = addCard(token_, {{"targetURL", url("/hop1")}});
  const auto card = finishedCard(id);
  const std::string content = card["content"];
  EXPECT_NE(content.find("pinniped paragraph number 5"), std::string::npos) << content;
  EXPECT_EQ(content.find("Copyright footer"), std::string::npos);
  EXPECT_EQ(content.find(">Home<"), std::string::npos);
  // Addresses made absolute against the page after redirects; lazy images resolved.
  EXPECT_NE(content.find("src=\"" + url("/pic.png") + "\""), std::string::npos) << content;
  EXPECT_NE(content.find("src=\"" + url("/lazy.png") + "\""), std::string::npos) << content;
  EXPECT_NE(content.find("src=\"" + url("/large.png") + "\""), std::string::npos) << content;
  EXPECT_NE(content.find("src=\"" + url("/real.png") + "\""), std::string::npos) << content;
  EXPECT_EQ(content.find("placeholder.gif"), std::string::npos) << content;
  EXPECT_NE(content.find("href=\"" + url("/more") + "\""), std::string::npos) << content;
  // needRefreshTitle is not set, so the title stays the URL it was saved with.
  EXPECT_EQ(card["title"], url("/hop1"));  // not asked to refresh it
  // The reader's page: the page's title and metadata above the text, the original linked below.
  EXPECT_NE(content.find("<h1 class=\"reader-title\">Harbour Seals"), std::string::npos) << content;
  EXPECT_NE(content.find("<div class=\"reader-metadata\"><span>Coast News</span><span>Ann Writer</span>"),
            std::string::npos)
      << content;
  EXPECT_NE(content.find("<div class=\"reader-footer\"><a href=\"" + url("/article") + "\">"), std::string::npos)
      << content;
  // The metadata block comes before the body text.
  EXPECT_LT(content.find("reader-metadata"), content.find("pinniped paragraph number 1"));

  auto found = get("/search", {{"keyword", "pinniped"}}, token_);
  ASSERT_EQ(found.code(), 200) << found.body;
  EXPECT_NE(found.body.dump().find(id), std::string::npos) << found.body;

  // A real snapshot, neither the fail placeholder nor a missing name.
  ASSERT_TRUE(card["archiveName"].get<std::string>().starts_with("archive/")) << card;
  ASSERT_NE(card["archiveName"], "archive/fail.html");
  const auto snapshot = snapshotOf(card);
  ASSERT_EQ(snapshot.status, 200);
  // The snapshot is served with a policy that starts from default-src 'none'.
  EXPECT_NE(snapshot.contentType.find("default-src 'none'"), std::string::npos) << snapshot.contentType;
  EXPECT_NE(snapshot.body.find("pinniped paragraph number 5"), std::string::npos);
  EXPECT_NE(snapshot.body.find("<style>"), std::string::npos);  // the stylesheet, inlined
  EXPECT_NE(snapshot.body.find("data:image/png;base64,"), std::string::npos);
  // Inside the inlined CSS, the url() that named /pic.png has been replaced.
  EXPECT_EQ(snapshot.body.find("url(/pic.png)"), std::string::npos);

  // Another user gets nothing of it.
  const auto other = signIn("other@example.org");
  // The same file, asked for with the other user's token, gives 404.
  httplib::Client client("127.0.0.1", service_->port());
  auto foreign = client.Get("/files/file/" + card["archiveName"].get<std::string>(), {{"Authorization", other}});
  ASSERT_TRUE(foreign);
  EXPECT_EQ(foreign->status, 404);

  // Exporting with snap set returns the snapshot byte for byte, and so does the uncompressed file
  // export.
  auto exported = post("/search_engines/export/text", {{"engineIds", id}, {"type", "html"}, {"snap", "true"}}, token_);
  ASSERT_EQ(exported.code(), 200) << exported.body;
  EXPECT_EQ(exported.data().get<std::string>(), snapshot.body);
  auto file = postRaw("/search_engines/export",
                      {{"engineIds", id}, {"type", "html"}, {"snap", "true"}, {"compressed", "false"}}, token_);
  EXPECT_EQ(file.body, snapshot.body);
}

TEST_F(PageWorkTest, FailuresFinishTheCardWithoutContent) {
  const struct {
    const char* path;
    bool snapshot;  // the page itself was fetched
  } cases[] = {{"/loop", false}, {"/huge", false}, {"/data", false}, {"/missing", false}, {"/empty", true}};
  for (const auto& c : cases) {
    const auto id = addCard(token_, {{"targetURL", url(c.path)}, {"title", "Kept title"}});
    const auto card = finishedCard(id);
    EXPECT_EQ(card["content"], "") << c.path;
    EXPECT_EQ(card["title"], "Kept title") << c.path;
    EXPECT_EQ(card["targetURL"], url(c.path));
    EXPECT_EQ(card["archiveName"] != "archive/fail.html", c.snapshot) << c.path << " " << card["archiveName"];
  }
}

TEST_F(PageWorkTest, LegacyEncodingsBecomeUtf8) {
  // One page declares its charset in the header, the other in a meta tag; either way the content
  // is UTF-8 and search finds the card by its Latin word.
  for (const auto& [path, word] : {std::pair{"/gbk-header", "zebracorn"}, std::pair{"/gbk-meta", "okapifish"}}) {
    const auto card = finishedCard(addCard(token_, {{"targetURL", url(path)}}));
    const std::string content = card["content"];
    EXPECT_NE(content.find(kChinese), std::string::npos) << path << ": " << content;
    auto found = get("/search", {{"keyword", word}}, token_);
    EXPECT_NE(found.body.dump().find(card["userSearchEngineID"].get<std::string>()), std::string::npos) << path;
  }
}

TEST_F(PageWorkTest, HostilePageLeavesNothingThatRuns) {
  const auto card = finishedCard(addCard(token_, {{"targetURL", url("/hostile")}}));
  const std::string content = card["content"];
  EXPECT_NE(content.find("hostile paragraph number 3"), std::string::npos) << content;
  expectNothingRuns(content);
  // Style attributes and forms are checked as gone from the content only; the snapshot is held to
  // the banned list alone.
  EXPECT_EQ(content.find("style="), std::string::npos);
  EXPECT_EQ(content.find("<form"), std::string::npos);
  const auto snapshot = snapshotOf(card);
  ASSERT_EQ(snapshot.status, 200);
  EXPECT_NE(snapshot.body.find("hostile paragraph number 3"), std::string::npos);
  expectNothingRuns(snapshot.body);
}

TEST_F(PageWorkTest, SavingAnswersAtOnceAndTheTitleFollowsWhenAsked) {
  // Both cards wait on /slow with needRefreshTitle. The second is renamed while pending, and after
  // release the first takes the page's title "Slow" while the second keeps "Mine".
  const auto slow = addCard(token_, {{"targetURL", url("/slow")}, {"needRefreshTitle", "true"}});
  const auto renamed = addCard(token_, {{"targetURL", url("/slow")}, {"needRefreshTitle", "true"}});
  auto pending = get("/v4/bookmark/detail", {{"bookmarkId", slow}}, token_).data();
  EXPECT_FALSE(pending["finished"]);
  // While pending, the card points at the loading placeholder.
  EXPECT_EQ(pending["archiveName"], "archive/loading.html");
  ASSERT_EQ(post("/v3/search_engine/update", {{"userSearchEngineID", renamed}, {"title", "Mine"}}, token_).code(), 200);
  released_ = true;
  EXPECT_EQ(finishedCard(slow)["title"], "Slow");
  EXPECT_EQ(finishedCard(renamed)["title"], "Mine");
  // Memos and clips have nothing to fetch.
  EXPECT_TRUE(
      get("/v4/bookmark/detail", {{"bookmarkId", addCard(token_, {{"type", "2"}, {"content", "memo"}})}}, token_)
          .data()["finished"]);
}

TEST_F(PageWorkTest, SiteListsDecide) {
  // Type "2" site entries by URL: with allow false, /article gets no content but is still
  // snapshotted; with allow true, the one-line /short page is made into content.
  ASSERT_EQ(post("/articleSite/new", {{"type", "2"}, {"url", url("/article")}, {"allow", "false"}}, token_).code(),
            200);
  ASSERT_EQ(post("/articleSite/new", {{"type", "2"}, {"url", url("/short")}, {"allow", "true"}}, token_).code(), 200);
  const auto never = finishedCard(addCard(token_, {{"targetURL", url("/article")}}));
  EXPECT_EQ(never["content"], "");
  EXPECT_NE(never["archiveName"], "archive/fail.html");  // the snapshot is still made
  const auto forced = finishedCard(addCard(token_, {{"targetURL", url("/short")}}));
  EXPECT_NE(forced["content"].get<std::string>().find("Just one short line."), std::string::npos) << forced;
}

TEST_F(PageWorkTest, UnfinishedWorkIsTakenUpAfterARestart) {
  const auto id = addCard(token_, {{"targetURL", url("/slow")}});
  // The wait gives the fetch time to start; restartService then cuts it short. The card is still
  // unfinished, and once released the work is taken up again and completes.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the fetch is under way
  restartService();                                             // cuts it short
  EXPECT_FALSE(get("/v4/bookmark/detail", {{"bookmarkId", id}}, token_).data()["finished"]);
  released_ = true;
  EXPECT_NE(finishedCard(id)["content"].get<std::string>().find("patient paragraph"), std::string::npos);
}

TEST_F(PageWorkTest, ImportedLinksAreFetchedToo) {
  // A Netscape bookmark file with one link. The search is polled up to 100 times, 100 ms apart,
  // until some card appears in the results.
  const std::string file =
      "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><A HREF=\"" + url("/article") + "\">Seals</A>\n</DL><p>\n";
  ASSERT_EQ(importFile(file, token_).value("result", ""), "success");
  auto found = get("/search", {{"keyword", "pinniped"}}, token_);
  for (int i = 0; i < 100 && found.body.dump().find("userSearchEngineID") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    found = get("/search", {{"keyword", "pinniped"}}, token_);
  }
  EXPECT_NE(found.body.dump().find("userSearchEngineID"), std::string::npos) << found.body;
}

// A server deployment's default: its own network is out of reach.
class InternalFetchRefusedTest : public PageWorkTest {
 protected:
  // Leaves the default options, in which internal addresses are refused.
  void configure(ServiceOptions&) override {}
};

TEST_F(InternalFetchRefusedTest, LoopbackPagesAreNotFetched) {
  // Even with needRefreshTitle the title stays the URL; the card finishes with the fail
  // placeholder and no content.
  const auto card = finishedCard(addCard(token_, {{"targetURL", url("/article")}, {"needRefreshTitle", "true"}}));
  EXPECT_EQ(card["content"], "");
  EXPECT_EQ(card["archiveName"], "archive/fail.html");
  EXPECT_EQ(card["title"], url("/article"));
}

}  // namespace
}  // namespace vantu::testing
