// Article extraction, cleaning, character sets and snapshots on small pages,
// and neither the extractor nor the snapshot builder crashing on mangled input.
#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "parse/article.h"
#include "parse/charset.h"
#include "parse/snapshot.h"

namespace vantu::parse {
namespace {

// Each paragraph holds commas and several sentences and carries its word and its index, so
// assertions can look for "walrus paragraph 3" or tell story text from sidebar text. For example,
// body("x", 2) gives two <p> elements numbered 0 and 1.
std::string body(const std::string& word, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += "<p>This " + word + " paragraph " + std::to_string(i) +
            " has words, commas, and sentences enough to be part of the story. More words follow here.</p>";
  }
  return text;
}

// The lang="de" on <html> is the value FindsTheStoryAmongFurniture expects as the article's
// language.
std::string page(const std::string& head, const std::string& inside) {
  return "<!DOCTYPE html><html lang=\"de\"><head>" + head + "</head><body>" + inside + "</body></html>";
}

// The story sits among a site header, a sidebar, share links, related items, comments and a
// footer, and each of these holds real prose that must still be left out.
TEST(ArticleExtraction, FindsTheStoryAmongFurniture) {
  const std::string html = page(
      "<title>Walrus Watch - Polar Times</title><meta property=\"og:image\" content=\"/lead.jpg\">"
      "<meta name=\"description\" content=\"About walruses.\"><meta property=\"article:published_time\" "
      "content=\"2024-01-02\">"
      "<script type=\"application/ld+json\">{\"@type\":\"NewsArticle\",\"headline\":\"Walrus "
      "Watch\",\"author\":{\"name\":\"Kim Lee\"}}</script>",
      "<header class=\"site-header\"><a href=\"/\">Polar Times</a></header>"
      "<div class=\"sidebar\">" +
          body("sidebar", 3) +
          "</div>"
          "<div id=\"main\"><div class=\"article-body\"><h1>Walrus Watch</h1>" +
          body("walrus", 5) +
          "<ul class=\"share-links\"><li><a href=\"/tw\">Tweet</a></li><li><a href=\"/fb\">Share</a></li></ul>" +
          "</div><div class=\"related\">" + body("related", 2) +
          "</div></div>"
          "<div class=\"comments\">" +
          body("comment", 4) + "</div><footer>Imprint</footer>");
  auto article = extractArticle(html, "https://news.example/2024/walrus.html");
  ASSERT_TRUE(article);
  // The expected title is the headline without the " - Polar Times" suffix from <title>; the
  // byline comes from the JSON-LD author name.
  EXPECT_EQ(article->title, "Walrus Watch");
  EXPECT_EQ(article->byline, "Kim Lee");
  // The excerpt comes from the description meta tag and the date from article:published_time.
  EXPECT_EQ(article->excerpt, "About walruses.");
  EXPECT_EQ(article->leadImage, "https://news.example/lead.jpg");
  EXPECT_EQ(article->lang, "de");
  EXPECT_EQ(article->published, "2024-01-02");
  for (int i = 0; i < 5; ++i) {
    // All five story paragraphs must appear in the plain text, and the streamed text is printed
    // when one is missing.
    EXPECT_NE(article->text.find("walrus paragraph " + std::to_string(i)), std::string::npos) << article->text;
  }
  // Sidebar, comment and related paragraphs all match the body() wording, so only their word tells
  // them apart from the story.
  for (const char* furniture : {"sidebar paragraph", "comment paragraph", "related paragraph", "Tweet", "Imprint"}) {
    EXPECT_EQ(article->text.find(furniture), std::string::npos) << furniture << " in " << article->text;
  }
  // The headline is the card's title, not part of its body.
  EXPECT_EQ(article->text.find("Walrus Watch"), std::string::npos);
}

// A nav and one short note count as no article; force makes the extractor return one anyway with
// the note in it.
TEST(ArticleExtraction, NothingArticleLikeUnlessForced) {
  const std::string html =
      page("<title>Menu</title>", "<nav><a href=\"/a\">A</a> <a href=\"/b\">B</a></nav><p>Short note.</p>");
  EXPECT_FALSE(extractArticle(html, "https://x.example/"));
  auto forced = extractArticle(html, "https://x.example/", {.force = true});
  ASSERT_TRUE(forced);
  EXPECT_NE(forced->text.find("Short note."), std::string::npos);
  // Empty input and text with no tags give no article even though they are not forced.
  EXPECT_FALSE(extractArticle("", "https://x.example/"));
  EXPECT_FALSE(extractArticle("just text, no markup at all", "https://x.example/"));
}

// The checks run on the cleaned HTML, not on the plain text, because attributes and tags are what
// the allow-list governs.
TEST(ArticleExtraction, CleansToTheAllowList) {
  const std::string html =
      page("", "<article>" + body("clean", 4) +
                   "<p class=\"x\" style=\"color:red\" onclick=\"evil()\" data-track=\"1\">Text <a "
                   "href=\"javascript:evil()\">bad</a> "
                   "<a href=\"/rel?a=1&amp;b=2\" target=\"_blank\">good</a> <a href=\"mailto:a@b.example\">mail</a></p>"
                   "<img src=\"/i.png\" onerror=\"evil()\" srcset=\"/i2.png 2x\" alt=\"pic\">"
                   "<iframe src=\"https://www.youtube.com/embed/xyz\"></iframe><iframe "
                   "src=\"https://ads.example/frame\"></iframe>"
                   "<form action=\"/f\"><input value=\"secret\"><textarea>typed</textarea></form>"
                   "<custom-box><span>custom text</span></custom-box><script>evil()</script><style>p{}</style>"
                   "<svg><text>svg text</text></svg><table><tr><th>Head</th><td colspan=\"2\" "
                   "bgcolor=\"red\">cell</td></tr></table>"
                   "</article>");
  auto article = extractArticle(html, "https://site.example/dir/page");
  ASSERT_TRUE(article);
  const std::string& out = article->html;
  // Event handlers, scripts, forms with their typed values, SVG with its text, the iframe from a
  // host other than the video embed, styling attributes, srcset and the custom element's tag must
  // all be gone.
  for (const char* banned : {"onclick",  "onerror",     "javascript:", "style=",  "class=",  "data-track", "<form",
                             "<input",   "secret",      "typed",       "<script", "evil",    "<style",     "<svg",
                             "svg text", "ads.example", "target=",     "srcset",  "bgcolor", "<custom-box"}) {
    EXPECT_EQ(out.find(banned), std::string::npos) << banned << " in " << out;
  }
  for (const char* kept : {"href=\"https://site.example/rel?a=1&amp;b=2\"", "href=\"mailto:a@b.example\"",
                           "src=\"https://site.example/i.png\"", "alt=\"pic\"", "https://www.youtube.com/embed/xyz",
                           "custom text", "colspan=\"2\"", "<th>Head</th>"}) {
    EXPECT_NE(out.find(kept), std::string::npos) << kept << " not in " << out;
  }
}

// Each case pairs lazy-loading markup with the one address the cleaned img must end up with.
TEST(ArticleExtraction, ResolvesLazyImages) {
  const struct {
    const char* markup;
    const char* expected;
  } cases[] = {
      {"<img data-src=\"/a.jpg\" src=\"data:image/gif;base64,R0lGOD\">", "https://s.example/a.jpg"},
      {"<img data-original=\"//cdn.example/b.jpg\">", "https://cdn.example/b.jpg"},
      {"<img srcset=\"/s.jpg 320w, /l.jpg 1280w, /m.jpg 640w\">", "https://s.example/l.jpg"},
      {"<img data-srcset=\"/x1.jpg 1x, /x2.jpg 2x\" src=\"/lazy-placeholder.png\">", "https://s.example/x2.jpg"},
      {"<picture><source srcset=\"/p.webp\"><img></picture>", "https://s.example/p.webp"},
      {"<img src=\"/blank.gif\" alt=\"c\"><noscript><img src=\"/c.jpg\" alt=\"c\"></noscript>",
       "https://s.example/c.jpg"},
  };
  // The srcset case expects the 1280w entry though it comes second, and the data-srcset case
  // expects the 2x entry. The protocol-relative //cdn.example address takes the page's https
  // scheme, and the noscript copy replaces the blank placeholder.
  for (const auto& c : cases) {
    // Four paragraphs of prose around the figure keep the page article-like, so extraction
    // succeeds without force.
    auto article = extractArticle(page("", "<article>" + body("lazy", 4) + "<figure>" + c.markup +
                                               "<figcaption>Caption</figcaption></figure></article>"),
                                  "https://s.example/post");
    ASSERT_TRUE(article) << c.markup;
    EXPECT_NE(article->html.find(std::string("src=\"") + c.expected + "\""), std::string::npos)
        << c.markup << " gave " << article->html;
    // No case may leave the inline placeholder image in the output.
    EXPECT_EQ(article->html.find("data:image/gif"), std::string::npos) << article->html;
  }
}

// The cases cover a charset in the Content-Type header, a meta charset, an http-equiv declaration,
// undeclared UTF-8, a byte-order mark that wins over the header and is stripped, and the latin1
// alias.
TEST(Charset, DecodesLegacyEncodings) {
  const std::string gbk("\xBA\xBA\xD7\xD6", 4);  // "汉字"
  const struct {
    std::string bytes;
    const char* contentType;
    const char* expected;
  } cases[] = {
      {"<p>" + gbk + "</p>", "text/html; charset=GBK", "<p>汉字</p>"},
      {"<meta charset=\"gb2312\"><p>" + gbk + "</p>", "text/html", "<meta charset=\"gb2312\"><p>汉字</p>"},
      {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\"><p>caf\xE9</p>", "",
       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\"><p>café</p>"},
      {"<p>caf\xC3\xA9</p>", "", "<p>café</p>"},
      {"\xEF\xBB\xBF<p>bom</p>", "text/html; charset=iso-8859-1", "<p>bom</p>"},
      {"<p>caf\xE9</p>", "text/html; charset=latin1", "<p>café</p>"},
  };
  // The meta tags come through unchanged; only the bytes are converted.
  for (const auto& c : cases) {
    auto text = toUtf8(c.bytes, c.contentType);
    ASSERT_TRUE(text) << c.contentType;
    EXPECT_EQ(*text, c.expected);
  }
  // An unknown declared set falls back to detection.
  EXPECT_EQ(toUtf8("<p>x</p>", "text/html; charset=no-such-set"), "<p>x</p>");
}

// The head adds a foreign meta charset, a redirect, a stylesheet, a preload, a script and a style
// whose url() points at a relative image.
TEST(Snapshot, InlinesWhatItMayAndDropsWhatRuns) {
  const std::string html = page(
      "<meta charset=\"windows-1252\"><meta http-equiv=\"refresh\" content=\"0;url=https://elsewhere.example/\">"
      "<link rel=\"stylesheet\" href=\"/s.css\"><link rel=\"preload\" href=\"/font.woff2\"><script "
      "src=\"/app.js\"></script>"
      "<style>.hero { background-image: url('/hero.png') }</style>",
      "<div onmouseover=\"evil()\" style=\"background:url(/bg.png)\"><a href=\"javascript:evil()\">x</a>"
      "<a href=\"/next\">next</a><img src=\"/big.png\"><img src=\"/pic.png\"><iframe "
      "srcdoc=\"<script>evil()</script>\"></iframe>"
      "<object data=\"/x.swf\"></object><noscript><p>No scripts here</p></noscript></div>");
  // asked records every address the snapshot asks for, so the test can show the script was never
  // fetched.
  std::vector<std::string> asked;
  // The stylesheet body holds "</style>" to test escaping. big.png is 3 << 20 = 3,145,728 bytes,
  // other .png files get a short body, and everything else, the script and font included, is
  // refused.
  auto loader = [&](const std::string& url) -> std::optional<Resource> {
    asked.push_back(url);
    if (url.ends_with("/s.css")) return Resource{"body{color:red}</style><p>escaped</p>", "text/css"};
    if (url.ends_with("/big.png")) return Resource{std::string(3 << 20, 'x'), "image/png"};
    if (url.ends_with(".png")) return Resource{"PNG", "image/png"};
    return std::nullopt;
  };
  const std::string out = buildSnapshot(html, "https://p.example/a/page", loader);
  // The original charset declaration, the refresh redirect and the preload link must be dropped,
  // along with everything that can run code.
  for (const char* banned : {"<script", "evil()", "onmouseover", "javascript:", "<iframe", "<object", "refresh",
                             "windows-1252", "preload"}) {
    EXPECT_EQ(out.find(banned), std::string::npos) << banned << " in " << out;
  }
  EXPECT_TRUE(out.starts_with("<!DOCTYPE html>"));
  // The charset declaration in the output is always UTF-8, whatever the page declared.
  EXPECT_NE(out.find("<meta charset=\"utf-8\">"), std::string::npos);
  // The inlined sheet cannot close its <style> early.
  EXPECT_NE(out.find("body{color:red}<\\/style><p>escaped<\\/p>"), std::string::npos) << out;
  // The style rule's url() and the small img src both have to become base64 data URIs built from
  // the loader's .png body.
  EXPECT_NE(out.find("url(\"data:image/png;base64,UE5H\")"), std::string::npos) << out;
  EXPECT_NE(out.find("src=\"data:image/png;base64,UE5H\""), std::string::npos);
  // A refused or too-large resource keeps an absolute address instead of being inlined.
  EXPECT_NE(out.find("src=\"https://p.example/big.png\""), std::string::npos);  // over the size cap: left as an address
  EXPECT_NE(out.find("href=\"https://p.example/next\""), std::string::npos);
  EXPECT_NE(out.find("No scripts here"), std::string::npos);
  // Script sources are dropped without ever being requested.
  EXPECT_EQ(std::ranges::count(asked, std::string("https://p.example/app.js")), 0);
}

// Random damage to real-looking pages, and nesting deeper than any stack.
TEST(ParseRobustness, MangledAndDeepInputNeverCrashes) {
  // There are three seeds: a full page with lazy and noscript images, a GBK-declared page with a
  // table, and a bare fragment with SVG foreignObject and a template.
  const std::string seeds[] = {
      page("<title>T</title><link rel=stylesheet href=/s.css>",
           "<article>" + body("seed", 6) + "<img data-src=/a.png><noscript><img src=/b.png></noscript></article>"),
      page("<meta charset=gbk>",
           "<table><tr><td>" + body("cell", 3) + "</td></tr></table><div><div><p>x</p></div></div>"),
      "<svg><foreignObject><p>" + body("svg", 2) + "</p></foreignObject></svg><template><p>t</p></template>",
  };
  // The fragments open tags and comments without closing them, leave attributes unterminated, and
  // add stray entities, raw non-ASCII bytes and a base element.
  const std::string tokens[] = {"<div>",          "</div>",       "<p>",         "</p>",        "<a href=\"", "\"",
                                "<img srcset=\"", "<noscript>",   "</noscript>", "<script>",    "<!--",       "-->",
                                "&amp;",          "\xE6\xB1",     "\xFF",        "<table><td>", "url(",       ")",
                                "<style>",        "<base href=x>"};
  // Every fetch succeeds with a stylesheet that holds its own url(), so each resource the snapshot
  // requests is answered.
  auto loader = [](const std::string&) -> std::optional<Resource> { return Resource{"a{b:url(x)}", "text/css"}; };
  // A fixed seed makes every run damage the pages in the same way, so a crash can be reproduced.
  std::mt19937 random(20240601);
  for (int round = 0; round < 100; ++round) {
    std::string input = seeds[round % 3];
    // Each round makes between 1 and 20 edits.
    const int edits = 1 + static_cast<int>(random() % 20);
    // The loop stops once the input is empty, because random() % input.size() would then divide by
    // zero.
    for (int e = 0; e < edits && !input.empty(); ++e) {
      const std::size_t at = random() % input.size();
      // The four edits are: insert a fragment, erase up to 15 characters (std::string stops at the
      // end), overwrite one byte with any value, or cut the input off at that point.
      switch (random() % 4) {
        case 0:
          input.insert(at, tokens[random() % std::size(tokens)]);
          break;
        case 1:
          input.erase(at, random() % 16);
          break;
        case 2:
          input[at] = static_cast<char>(random() % 256);
          break;
        default:
          input.resize(at);
          break;
      }
    }
    (void)extractArticle(input, round % 2 ? "https://r.example/x" : "not a url");
    (void)extractArticle(input, "https://r.example/x", {.force = true});
    (void)buildSnapshot(input, "https://r.example/x", loader);
    (void)toUtf8(input, round % 5 == 0 ? "text/html; charset=gbk" : "");
  }
  // Deeper than the tree keeps (the parser itself slows down with depth, so not much deeper).
  std::string deep;
  // The loop writes 3000 opening tags that are never closed, starting with span at i = 0, and then
  // adds three paragraphs.
  for (int i = 0; i < 3000; ++i) deep += i % 2 ? "<div>" : "<span>";
  deep += body("deep", 3);
  // With force set, an article must come back even from nesting this deep.
  auto article = extractArticle(deep, "https://r.example/", {.force = true});
  EXPECT_TRUE(article);
  EXPECT_FALSE(buildSnapshot(deep, "https://r.example/", loader).empty());
}

}  // namespace
}  // namespace vantu::parse
