// Bookmark-file import: nested folders with odd names, skipped addresses,
// repeated imports, files that are not bookmark files, other users' tasks.
#include <algorithm>

#include "tests/transfer_helpers.h"
#include "transfer/link_files.h"

namespace vantu::testing {
namespace {

using Shape = std::map<std::string, std::set<std::string>>;

// Hostile folder names, a description, tags, a Chinese title, and addresses
// that must not become cards.
constexpr const char* kNestedFile = R"bm(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<TITLE>Bookmarks</TITLE>
<H1>Bookmarks</H1>
<DL><p>
    <DT><A HREF="https://top.example/" ADD_DATE="1600000000">Top level</A>
    <DD>What it is about
    <DT><H3>Reading &amp; "Notes"</H3>
    <DL><p>
        <DT><A HREF="https://a.example/1" TAGS="books,later">First</A>
        <DT><H3>../../etc/&lt;script&gt;alert(1)&lt;/script&gt; and a long tail</H3>
        <DL><p>
            <DT><A HREF="https://b.example/deep">中文标题</A>
        </DL><p>
        <DT><H3>Empty</H3>
        <DL><p>
        </DL><p>
    </DL><p>
    <DT><A HREF="javascript:alert(1)">Bookmarklet</A>
    <DT><A HREF="place:sort=8">Smart folder</A>
    <DT><A HREF="file:///etc/passwd">Local file</A>
    <DT><A HREF="HTTPS://UPPER.example/">Upper case scheme</A>
</DL><p>
)bm";

// Maps each folder path to the addresses of its cards; nested names are joined with "/", and "" is
// the top level. Entities in names are decoded, and the hostile name is kept as one folder cut to
// 30 characters, ending in "</sc". The empty folder is kept. Of the seven links, the javascript:,
// place: and file: ones are dropped, while the upper-case HTTPS scheme is accepted.
const Shape kNestedShape = {
    {"", {"https://top.example/", "HTTPS://UPPER.example/"}},
    {"Reading & \"Notes\"", {"https://a.example/1"}},
    {"Reading & \"Notes\"/../../etc/<script>alert(1)</sc", {"https://b.example/deep"}},
    {"Reading & \"Notes\"/Empty", {}},
};

class ImportTest : public TransferTest {};

TEST_F(ImportTest, NestedFileBecomesFoldersAndCards) {
  // Ready is true both before and after the import, so nothing is left in progress for the user
  // once it finishes.
  EXPECT_EQ(get("/import/ready", {}, token_).data(), true);
  const json task = importFile(kNestedFile, token_);
  EXPECT_EQ(task["result"], "success");
  // found counts all seven anchors, and imported plus skipped adds up to it: four web addresses
  // and three other schemes.
  EXPECT_EQ(task["found"], 7);
  EXPECT_EQ(task["imported"], 4);
  EXPECT_EQ(task["skipped"], 3);
  EXPECT_EQ(shape(token_), kNestedShape);
  EXPECT_EQ(get("/import/ready", {}, token_).data(), true);

  const json inbox = get("/v2/search_engine/inbox/query", {{"orderType", "1"}}, token_).data();
  const auto top = std::ranges::find_if(inbox, [](const json& c) { return c["targetURL"] == "https://top.example/"; });
  ASSERT_NE(top, inbox.end());
  EXPECT_EQ((*top)["title"], "Top level");
  EXPECT_EQ((*top)["description"], "What it is about");
  // ADD_DATE 1600000000 is seconds since the epoch, which is 2020-09-13 12:26:40 UTC, so only the
  // date prefix is checked.
  EXPECT_TRUE((*top)["createTime"].get<std::string>().starts_with("2020-09-13")) << (*top)["createTime"];

  const json tags = get("/v2/tag/list", {}, token_).data()["tagList"];
  std::set<std::string> names;
  for (const auto& tag : tags) names.insert(tag["name"]);
  // The TAGS attribute "books,later" is split at the comma into two tags.
  EXPECT_EQ(names, (std::set<std::string>{"books", "later"}));
}

TEST_F(ImportTest, RepeatedImportAddsNothing) {
  importFile(kNestedFile, token_);
  const json again = importFile(kNestedFile, token_);
  EXPECT_EQ(again["result"], "success");
  EXPECT_EQ(again["imported"], 0);
  // All seven links are skipped the second time: the four cards already exist and the three other
  // schemes are still refused.
  EXPECT_EQ(again["skipped"], 7);
  EXPECT_EQ(shape(token_), kNestedShape);
  // Four groups means the folders were matched by path, not created again, and that the hostile
  // name made one folder rather than several.
  EXPECT_EQ(get("/v2/group/my", {}, token_).data().size(), 4u);  // inbox and three folders
}

TEST_F(ImportTest, RefusesWhatIsNotABookmarkFile) {
  // The explicit length makes the first string carry its embedded zero bytes instead of ending at
  // the first one. Files with no links, with only a folder, or with nothing at all get the
  // not-a-bookmark-file code. 10,485,761 is one byte over 10 × 1,048,576 and is refused with a
  // plain 400.
  const struct {
    std::string file;
    int code;
  } cases[] = {
      {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR<a href=\"https://x.example\">", 32), -1027},
      {"just some words, no markup", -1027},
      {"<html><body><p>A page without a single link</p></body></html>", -1027},
      {"<!DOCTYPE NETSCAPE-Bookmark-file-1><DL><p><DT><H3>Only a folder</H3><DL><p></DL><p></DL>", -1027},
      {"", -1027},
      {std::string(10'485'761, 'a'), 400},
  };
  for (const auto& c : cases) {
    auto reply = upload(c.file, token_);
    EXPECT_EQ(reply.code(), c.code) << c.file.substr(0, 40);
  }
  // No refused file leaves a folder or card behind: only the empty top level remains.
  EXPECT_EQ(shape(token_), (Shape{{"", {}}}));
  EXPECT_EQ(get("/import/ready", {}, token_).data(), true);
}

TEST_F(ImportTest, PlainPageOfLinksIsAccepted) {
  const json task = importFile(R"(<h1>Unread</h1><ul><li><a href="https://one.example/">One</a></li>
      <li><a href="https://two.example/" tags="x">Two</a></li><li><a>no address</a></li></ul>)",
                               token_);
  // The anchor without an href is not counted, and the lower-case tags attribute is read like
  // TAGS.
  EXPECT_EQ(task["imported"], 2);
  EXPECT_EQ(shape(token_), (Shape{{"", {"https://one.example/", "https://two.example/"}}}));
}

// Larger files reach the import as an address on the service's own file host.
class StoredImportTest : public ImportTest {
 protected:
  // Uploads through the storage stand-in as the client does; returns the key.
  std::string store(const std::string& bytes, const std::string& token, bool bucketPrivate) {
    // Asks for an upload grant of type 3; bucketPrivate decides whether the stored file is
    // readable only by its owner.
    auto grant = get(
        "/qiniu/token",
        {{"fileName", "importFile.html"}, {"type", "3"}, {"bucketPrivate", bucketPrivate ? "true" : "false"}}, token);
    EXPECT_EQ(grant.code(), 200) << grant.body;
    const std::string key = grant.data().value("key", "");
    httplib::MultipartFormDataItems items{{"file", bytes, "importFile.html", "text/html"},
                                          {"token", grant.data().value("token", ""), "", ""},
                                          {"key", key, "", ""},
                                          {"fname", "importFile.html", "", ""}};
    // The grant's token and key are sent with the file as form fields to the service's own port,
    // where the upload is taken in.
    auto res = httplib::Client("127.0.0.1", service_->port()).Post("/", items);
    EXPECT_TRUE(res && res->status == 200) << (res ? res->body : "no reply");
    return key;
  }
  std::string own(const std::string& path) { return "http://127.0.0.1:" + std::to_string(service_->port()) + path; }
};

TEST_F(StoredImportTest, OwnStoredFileImportsLikeAnUploadedOne) {
  const std::string key = store(kNestedFile, token_, false);
  // The attname query only names the download; the address is still accepted with it.
  const json task = importFile(own("/files/image/" + key + "?attname=importFile.html"), token_, "url");
  EXPECT_EQ(task["result"], "success");
  EXPECT_EQ(task["imported"], 4);
  EXPECT_EQ(shape(token_), kNestedShape);
}

TEST_F(StoredImportTest, OnlyReadableFilesOnThisServiceAreTaken) {
  const std::string other = signIn("other@example.org");
  const std::string mine = store(kNestedFile, token_, true);
  const std::string theirsPrivate = store(kNestedFile, other, true);
  const std::string theirsPublic = store(kNestedFile, other, false);
  const std::string notBookmarks = store("no links here", token_, true);
  // Another user's private file, an unknown key and an encoded path that climbs out of the folder
  // all answer 404. Other hosts, a look-alike host name, a path with an extra prefix, a missing
  // key, another scheme, text that is no address and the empty string all answer 400. The user's
  // own readable file without links gets the not-a-bookmark-file code.
  const struct {
    std::string address;
    int code;
  } cases[] = {
      {own("/files/resource/" + theirsPrivate), 404},
      {own("/files/resource/0123456789abcdef0123456789abcdef.html"), 404},
      {own("/files/resource/..%2F..%2Ffiles.key"), 404},
      {"https://storage.example/files/resource/" + mine, 400},
      {"http://localhost.example:" + std::to_string(service_->port()) + "/files/resource/" + mine, 400},
      {own("/c/api/files/resource/" + mine), 400},
      {own("/files/resource/"), 400},
      {"file:///files/resource/" + mine, 400},
      {"not an address", 400},
      {"", 400},
      {own("/files/resource/" + notBookmarks), -1027},
  };
  for (const auto& c : cases) {
    auto reply = upload(c.address, token_, "url");
    EXPECT_EQ(reply.code(), c.code) << c.address;
  }
  // None of these addresses created anything.
  EXPECT_EQ(shape(token_), (Shape{{"", {}}}));

  // A public file is served to anyone, so anyone may import it.
  EXPECT_EQ(importFile(own("/files/file/" + theirsPublic), token_, "url")["result"], "success");
}

TEST_F(ImportTest, TasksBelongToTheirUser) {
  auto started = upload(kNestedFile, token_);
  ASSERT_EQ(started.code(), 200);
  const std::string other = signIn("other@example.org");
  // Another user asking for this task's progress gets 404 rather than its state.
  EXPECT_EQ(get("/importTask/progress", {{"taskId", started.data()["taskId"]}}, other).code(), 404);
  // The first user's import does not make the other user's ready false.
  EXPECT_EQ(get("/import/ready", {}, other).data(), true);
  EXPECT_EQ(shape(other), (Shape{{"", {}}}));
}

// The reader's events as one line: "[name" opens a folder, "]" closes it, a link is
// "title<url>", with "|description", "#tag", "@seconds" and "{passage/note}" when present.
std::string trace(std::string_view file, int stopAfter = -1) {
  std::string out;
  int events = 0;
  // A negative stopAfter never stops. Otherwise events counts every handler call, and the call
  // that reaches stopAfter returns false: with stopAfter 2, the second link returns false, so the
  // third is never reported.
  const auto more = [&] { return stopAfter < 0 || ++events < stopAfter; };
  // The three handlers are, in order, a folder opening with its name, a folder closing, and a
  // link; each returns whether reading goes on.
  transfer::readLinkFile(file, {[&](std::string name) {
                                  out += "[" + name;
                                  return more();
                                },
                                [&] {
                                  out += "]";
                                  return more();
                                },
                                [&](store::LinkEntry link) {
                                  out += " " + link.title + "<" + link.url + ">";
                                  if (!link.description.empty()) out += "|" + link.description;
                                  for (const auto& tag : link.tagPaths) out += "#" + tag;
                                  // createTime is held in milliseconds, so dividing by 1000 prints
                                  // seconds: the millisecond value 1600000000000 prints as
                                  // @1600000000.
                                  if (link.createTime) out += "@" + std::to_string(*link.createTime / 1000);
                                  for (const auto& h : link.highlights) out += "{" + h.text + "/" + h.note + "}";
                                  return more();
                                }});
  return out;
}

TEST(BookmarkReader, ReadsShapesAsAnHtmlParserWould) {
  struct Case {
    const char* what;
    std::string file;
    std::string events;
  };
  // The rows cover these cases. A description is folded onto one line with its whitespace
  // collapsed, and tags are split at commas and trimmed. Attributes may be unquoted or spaced
  // around "=", and entities are decoded. Headings without a list become empty folders, and links
  // may stand outside any DL. Markup inside scripts, comments and titles is ignored. An anchor
  // left open is closed by the next DT, while an anchor cut off inside its tag by the end of the
  // file is dropped. Inner tags are stripped from titles. Stray closing DL tags are ignored, and
  // an unclosed list is still closed at the end.
  const Case cases[] = {
      {"folders, descriptions, tags",
       "<DL><p><DT><A HREF=\"https://a/\" TAGS=\"x, y\">A</A><DD>About\n  a<DT><H3>F</H3><DL><p>"
       "<DT><A HREF=https://b/>B</A></DL><p></DL>",
       " A<https://a/>|About a#x#y[F B<https://b/>]"},
      {"references decoded", "<a href=\"https://a/?x=1&amp;y=2\">Tom &amp; Jerry &lt;3 &#x4E2D;</a>",
       " Tom & Jerry <3 \xE4\xB8\xAD<https://a/?x=1&y=2>"},
      {"headings without a list are empty folders", "<DL><DT><H3>E1</H3><DT><H3>E2</H3><DT><A HREF=u>L</A></DL>",
       "[E1][E2] L<u>"},
      {"a page of links", "<h1>x</h1><ul><li><a href='one'>One</a><li><A\tHref = \"two\" >Two<a>no address</a></ul>",
       " One<one> Two<two>"},
      {"scripts, comments and titles hold no links",
       "<title><a href=t>T</a></title><script>'<a href=s>'</script><!-- <a href=c> --><a href=real>R</a>", " R<real>"},
      {"unclosed titles end at the next item", "<DT><A HREF=1>One<DT><A HREF=2>Two", " One<1> Two<2>"},
      {"a file ending inside a tag", "<a href=1>One</a><a href=\"2", " One<1>"},
      {"stray and upper-case markup", "a < b </> <!DOCTYPE x><A HREF=\"u\">T<B>bold</B></A>", " Tbold<u>"},
      {"unbalanced lists", "</DL></DL><DT><H3>F</H3><DL><A HREF=u>L</A>", "[F L<u>]"},
  };
  for (const auto& c : cases) EXPECT_EQ(trace(c.file), c.events) << c.what;

  // Nesting past a hundred folders adds no folders, and loses no link.
  std::string deep;
  // Builds 150 levels of folder headings, each followed by an opening list, with the link inside
  // the last one.
  for (int i = 0; i < 150; ++i) deep += "<DT><H3>f</H3><DL>";
  deep += "<DT><A HREF=deep>D</A>";
  const std::string events = trace(deep);
  // Only 100 folders are opened, and every one of them is closed, though the file closes none.
  EXPECT_EQ(std::ranges::count(events, '['), 100);
  EXPECT_EQ(std::ranges::count(events, ']'), 100);
  EXPECT_NE(events.find(" D<deep>"), std::string::npos);

  // A handler's false stops the reading.
  EXPECT_EQ(trace("<a href=1>1</a><a href=2>2</a><a href=3>3</a>", 2), " 1<1> 2<2>");
}

TEST(LinkListReader, ReadsTheListsOtherAppsExport) {
  struct Case {
    const char* what;
    std::string file;
    std::string events;
  };
  // CSV rows: header columns are matched by name in any order, and doubled quotes inside a quoted
  // cell become one quote. Tags split at commas or "|". A creation time given in seconds or as ISO
  // time prints the same 1600000000. Rows sharing a folder share one opening, and a row without a
  // folder goes to the top level. A row without an address is dropped. Without a header, the cell
  // that is an address becomes the URL and another cell the title.
  const Case cases[] = {
      {"CSV with a header in any order, quoted cells, a folder per row",
       "Title,URL,Tags,Folder,Created\r\n"
       "\"Tom, \"\"the\"\" cat\",https://a/,\"x,y\",Read,1600000000\r\n"
       "B,https://b/,z|w,Read,2020-09-13T12:26:40Z\n"
       "C,https://c/,,,\n"
       "no address,,,,\n",
       "[Read Tom, \"the\" cat<https://a/>#x#y@1600000000 B<https://b/>#z#w@1600000000] C<https://c/>"},
      {"CSV without a header: the address wherever it stands", "first,https://a/\nhttps://b/,second,extra\n",
       " first<https://a/> second<https://b/>"},
      {"a quoted cell holding a line break", "url,title\nhttps://a/,\"two\nlines\"\n", " two\nlines<https://a/>"},
      {"JSON list with tags as a list or as text, times in seconds or ms",
       R"([{"url":"https://a/","title":"A","tags":["x","y"],"created":1600000000},)"
       R"( {"href":"https://b/","name":"B","tags":"z, w","time_added":"1600000000000","excerpt":"About"}])",
       " A<https://a/>#x#y@1600000000 B<https://b/>|About#z#w@1600000000"},
      {"JSON map of links under a key, folders as objects",
       R"({"status":1,"list":{"1":{"resolved_url":"https://a/","resolved_title":"A"},)"
       R"("2":{"link":"https://b/","collection":{"title":"Later"},"meta":{"deep":[1,[2]]}}}})",
       " A<https://a/>[Later <https://b/>]"},
      {"JSON cut short keeps what came before", R"([{"url":"https://a/"},{"url":"https://b/")", " <https://a/>"},
      {"the highlights export, passages and their notes",
       "# First card\n\n<https://a/>\n\n> one\n> line two\n\nmy note\n\n> alone\n\n---\n\n"
       "# No address\n\n> lost\n\n---\n\n# Second\n\n<https://b/>\n\n> quote\n",
       " First card<https://a/>{one\nline two/my note}{alone/} Second<https://b/>{quote/}"},
  };
  // JSON takes url or href, title or name, tags as a list or as text, and times as seconds or as a
  // millisecond string. A map of objects under a key may use resolved_url or link, and a
  // collection object gives the folder. A list cut short keeps only its complete items. In the
  // highlights export, consecutive quoted lines form one passage and the paragraph after it is its
  // note; "---" separates cards, and a card without an address is dropped along with its passages.
  for (const auto& c : cases) EXPECT_EQ(trace(c.file), c.events) << c.what;

  // Nesting without end stops the reading but keeps the links before it.
  std::string deep = R"([{"url":"https://a/"},)";
  // A hundred thousand open brackets follow one complete item: the reader gives up on the nesting
  // but still reports the link read before it.
  for (int i = 0; i < 100'000; ++i) deep += "[";
  EXPECT_EQ(trace(deep), " <https://a/>");

  // A byte-order mark and leading spaces before a bracket still mean JSON. A heading with an
  // angle-bracketed address means the highlights export. A bookmark doctype or any anchor means
  // bookmark HTML, and a header line of plain cells means CSV.
  const struct {
    std::string file;
    transfer::LinkFileFormat format;
  } formats[] = {
      {"\xEF\xBB\xBF  [{}]", transfer::LinkFileFormat::Json},
      {"{\"a\":1}", transfer::LinkFileFormat::Json},
      {"# Title\n<https://a/>", transfer::LinkFileFormat::HighlightsMarkdown},
      {"<!DOCTYPE NETSCAPE-Bookmark-file-1>", transfer::LinkFileFormat::BookmarkHtml},
      {"Unread: <a href=x>x</a>", transfer::LinkFileFormat::BookmarkHtml},
      {"url,title\nhttps://a/,A", transfer::LinkFileFormat::Csv},
  };
  for (const auto& f : formats) EXPECT_EQ(transfer::linkFileFormat(f.file), f.format) << f.file;
}

TEST_F(ImportTest, ListsAndHighlightsBecomeCardsAndMarks) {
  const json csv = importFile(
      "url,title,folder,tags\nhttps://a.example/,A,Reading,\"x,y\"\n"
      "javascript:alert(1),Bad,Reading,\n<b>https://b.example/</b>,B,,\n",
      token_);
  EXPECT_EQ(csv["imported"], 1);
  EXPECT_EQ(csv["skipped"], 2);  // neither starts as a web address
  // The Reading folder is created for the one row kept; the top level stays empty.
  EXPECT_EQ(shape(token_), (Shape{{"", {}}, {"Reading", {"https://a.example/"}}}));

  const json md = importFile("# Kept\n\n<https://c.example/>\n\n> a passage\n\nits note\n", token_);
  EXPECT_EQ(md["imported"], 1);
  const json inbox = get("/v2/search_engine/inbox/query", {{"orderType", "1"}}, token_).data();
  ASSERT_EQ(inbox.size(), 1u);
  // Marks are listed by the card's userSearchEngineID, taken from its inbox entry.
  const json marks =
      get("/norm/mark/list", {{"engineID", inbox[0]["userSearchEngineID"].get<std::string>()}}, token_).data()["list"];
  ASSERT_EQ(marks.size(), 1u) << marks;
  EXPECT_EQ(marks[0]["text"], "a passage");
  // The passage and the paragraph after it become a single mark with its note.
  EXPECT_EQ(marks[0]["noteText"], "its note");
}

}  // namespace
}  // namespace vantu::testing
