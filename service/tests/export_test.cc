// Exports: the library as a bookmark file (round trip through import, escaping,
// the e-mail limit) and cards' content and marks as text, files and zips.
#include <fstream>

#include <zip.h>

#include "tests/transfer_helpers.h"

namespace vantu::testing {
namespace {

// Entry names of a zip held in memory.
std::vector<std::string> zipEntries(const std::string& bytes) {
  // Opens the bytes as a read-only archive in memory and lists its entry names in archive order.
  // The buffer is not copied, so bytes must outlive the archive. If the archive cannot be read,
  // the list is empty.
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  // The archive is opened only if the source was created.
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  std::vector<std::string> names;
  if (!archive) {
    // When the open fails, the source still belongs to the caller and must be freed here.
    if (source) zip_source_free(source);
    return names;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) names.emplace_back(zip_get_name(archive, i, 0));
  // Discarding closes the archive without writing anything, which fits a read-only archive.
  zip_discard(archive);
  return names;
}

// Adds folder creation and the whole-library export on top of the helpers TransferTest provides.
class ExportTest : public TransferTest {
 protected:
  // Creates a group under parent, or at the top level when parent is empty. It returns the new
  // groupId, or an empty string if the reply lacks one.
  std::string folder(const std::string& name, const std::string& parent = "") {
    Fields form{{"groupName", name}};
    if (!parent.empty()) form.emplace("parentGroupId", parent);
    auto reply = post("/group/new", form, token_);
    EXPECT_EQ(reply.code(), 200) << reply.body;
    return reply.data().value("groupId", "");
  }
  // The reply's data is the whole bookmark file as a single string.
  std::string libraryFile(const std::string& token) {
    auto reply = post("/v2/bookmark/export", {}, token);
    EXPECT_EQ(reply.code(), 200) << reply.body;
    return reply.data().get<std::string>();
  }
};

TEST_F(ExportTest, LibraryFileImportsBackWithFoldersAndAddresses) {
  // A folder name with markup, a nested folder and an empty folder. Cards use an address with &
  // and quotes, a title with markup, a Chinese title, a tag, and a memo.
  const auto work = folder("Work <b>&</b>");
  const auto deep = folder("Deep", work);
  folder("Nothing in it");
  (void)addCard(token_, {{"targetURL", "https://inbox.example/?a=1&b=\"2\""}, {"title", "In the <inbox>"}});
  (void)addCard(token_, {{"targetURL", "https://work.example/"},
                         {"title", "Work"},
                         {"groupId", work},
                         {"isTagNames", "true"},
                         {"tagsStr", "job"}});
  (void)addCard(token_, {{"targetURL", "https://deep.example/"}, {"title", "深处"}, {"groupId", deep}});
  (void)addCard(token_, {{"type", "2"}, {"content", "a memo has no address"}, {"groupId", work}});

  const std::string file = libraryFile(token_);
  EXPECT_TRUE(file.starts_with("<!DOCTYPE NETSCAPE-Bookmark-file-1>"));
  // Neither the folder name nor the card title may appear unescaped.
  EXPECT_EQ(file.find("<b>&</b>"), std::string::npos) << "names are escaped";
  EXPECT_EQ(file.find("<inbox>"), std::string::npos);

  // A second user imports the file. Three cards arrive, since the memo has no address to export.
  const std::string other = signIn("other@example.org");
  const json task = importFile(file, other);
  EXPECT_EQ(task["imported"], 3);
  auto mine = shape(token_);
  mine["Work <b>&</b>"].erase("");  // the memo, which has no address to export
  EXPECT_EQ(shape(other), mine);
  // The tag on the Work card survives the round trip.
  EXPECT_EQ(get("/v2/tag/list", {}, other).data()["tagList"][0]["name"], "job");

  // Importing its own export changes nothing.
  EXPECT_EQ(importFile(file, token_)["imported"], 0);
}

TEST_F(ExportTest, MailedExportsStopAtThreeADay) {
  (void)addCard(token_, {{"targetURL", "https://mailed.example/"}});
  // The day's count starts at 0. Each of the three successful mailed exports adds one.
  EXPECT_EQ(get("/bookmark/export/today/count", {}, token_).data(), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(post("/v3/bookmark/export", {{"email", "me@example.org"}}, token_).code(), 200);
  auto fourth = post("/v3/bookmark/export", {{"email", "me@example.org"}}, token_);
  // The fourth request on the same day is refused with -9003 and leaves the count at 3.
  EXPECT_EQ(fourth.code(), -9003);
  EXPECT_EQ(get("/bookmark/export/today/count", {}, token_).data(), 3);
  // An address carrying CRLF and an extra header gets 400. The message count below stays at 3, so
  // this request wrote no mail.
  EXPECT_EQ(post("/v3/bookmark/export", {{"email", "me@example.org\r\nBcc: x@example.org"}}, token_).code(), 400);

  int messages = 0;
  // Mailed exports are written as .eml files under outbox in dataDir_. Only names ending in
  // -export.eml are counted.
  for (const auto& entry : std::filesystem::directory_iterator(dataDir_ / "outbox")) {
    if (!entry.path().string().ends_with("-export.eml")) continue;
    ++messages;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The To header holds exactly the requested address, ended by CRLF.
    EXPECT_NE(text.find("To: me@example.org\r\n"), std::string::npos);
    EXPECT_NE(text.find("filename=\"vantu-bookmarks.html\""), std::string::npos);
  }
  EXPECT_EQ(messages, 3);
  // The limit is per user.
  EXPECT_EQ(post("/v3/bookmark/export", {{"email", "o@example.org"}}, signIn("other@example.org")).code(), 200);
}

TEST_F(ExportTest, ContentTextInEachForm) {
  // The article carries a javascript link, a script element and an img with an onerror handler,
  // each of which must not survive export.
  const auto article = addCard(token_, {{"targetURL", "https://a.example/"},
                                        {"title", "Article"},
                                        {"content",
                                         "<h2>Part</h2><p>Some <b>bold</b> text <a href=\"https://l.example/\">link</a>"
                                         "<a href=\"javascript:alert(1)\">bad</a></p><script>alert(1)</script>"
                                         "<img src=\"x\" onerror=\"alert(1)\">"}});
  const auto memo = addCard(token_, {{"type", "2"}, {"title", "Memo"}, {"content", "line one\nline <two>"}});
  const std::string ids = article + "," + memo;
  // Requests the text export of both cards in the given form without their snapshots. It expects
  // code 200 and returns the text.
  auto text = [&](const std::string& type) {
    auto reply = post("/search_engines/export/text", {{"engineIds", ids}, {"type", type}, {"snap", "false"}}, token_);
    EXPECT_EQ(reply.code(), 200) << reply.body;
    return reply.data().get<std::string>();
  };
  const std::string md = text("md");
  EXPECT_NE(md.find("# Article"), std::string::npos);
  EXPECT_NE(md.find("## Part"), std::string::npos);
  EXPECT_NE(md.find("**bold**"), std::string::npos);
  EXPECT_NE(md.find("[link](https://l.example/)"), std::string::npos);
  EXPECT_EQ(md.find("javascript:"), std::string::npos);
  // Cards appear in the order their ids were given, article before memo.
  EXPECT_LT(md.find("# Article"), md.find("# Memo"));

  const std::string html = text("html");
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_EQ(html.find("onerror"), std::string::npos);
  EXPECT_EQ(html.find("javascript:"), std::string::npos);
  // The memo's literal angle brackets are escaped in HTML.
  EXPECT_NE(html.find("line &lt;two&gt;"), std::string::npos);

  const std::string plain = text("text");
  EXPECT_NE(plain.find("Some bold text link"), std::string::npos);
  // Tags are stripped in plain text, so the only < left is the one in the memo's text "<two>".
  EXPECT_EQ(plain.find('<'), plain.find("<two>"));

  // pdf is not a text form and gets 400. Asking for snapshots of these cards gets 404.
  EXPECT_EQ(post("/search_engines/export/text", {{"engineIds", ids}, {"type", "pdf"}}, token_).code(), 400);
  EXPECT_EQ(
      post("/search_engines/export/text", {{"engineIds", ids}, {"type", "html"}, {"snap", "true"}}, token_).code(),
      404);
}

TEST_F(ExportTest, FilesPdfAndZip) {
  const auto chinese = addCard(token_, {{"type", "2"}, {"title", "中文笔记"}, {"content", "汉字的内容，也要显示。"}});
  // Two cards share a title full of path and reserved characters, to test how zip entry names are
  // cleaned and de-duplicated.
  const auto odd = addCard(token_, {{"type", "2"}, {"title", "../a/b:c*?"}, {"content", "x"}});
  const auto twin = addCard(token_, {{"type", "2"}, {"title", "../a/b:c*?"}, {"content", "y"}});

  auto pdf = postRaw("/search_engines/export",
                     {{"engineIds", chinese}, {"type", "pdf"}, {"snap", "false"}, {"compressed", "false"}}, token_);
  EXPECT_EQ(pdf.contentType, "application/pdf");
  EXPECT_TRUE(pdf.body.starts_with("%PDF")) << pdf.body.substr(0, 40);
  // The Chinese text is drawn with an embedded font, not dropped.
  EXPECT_NE(pdf.body.find("FontFile"), std::string::npos);

  auto zip = postRaw(
      "/search_engines/export",
      {{"engineIds", chinese + "," + odd + "," + twin}, {"type", "md"}, {"snap", "false"}, {"compressed", "true"}},
      token_);
  EXPECT_EQ(zip.contentType, "application/zip");
  // "../a/b:c*?" becomes "_a_b_c__". The twin with the same name gets " (2)" before the extension.
  // The Chinese title is kept as it is.
  EXPECT_EQ(zipEntries(zip.body), (std::vector<std::string>{"中文笔记.md", "_a_b_c__.md", "_a_b_c__ (2).md"}));

  // Another user's card is not exported; the failure is an envelope, as the client expects.
  auto foreign = postRaw("/search_engines/export", {{"engineIds", chinese}, {"type", "pdf"}}, signIn("o@example.org"));
  // A card of another user gets a JSON envelope with 404 in place of a file.
  EXPECT_EQ(json::parse(foreign.body)["code"], 404);
}

TEST_F(ExportTest, MarksAsFiles) {
  // Angle brackets in the title test escaping in HTML and in the file name.
  const auto card = addCard(token_, {{"targetURL", "https://m.example/"}, {"title", "Marked <page>"}});
  const auto mark = post("/articleMark/new",
                         {{"cardId", card},
                          {"startParentIndex", "0"},
                          {"startParentTagName", "P"},
                          {"startTextOffset", "0"},
                          {"endParentIndex", "0"},
                          {"endParentTagName", "P"},
                          {"endTextOffset", "5"},
                          {"text", "a <quoted> passage"},
                          {"seq", "0"},
                          {"links", "[]"},
                          {"colorType", "1"},
                          {"type", "0"},
                          {"noteText", "my note"}},
                         token_)
                        .data()["mark"]["markId"]
                        .get<std::string>();

  // The HTML export escapes both the marked passage and the card title, and includes the note.
  auto html = postRaw("/marks/export", {{"markIds", mark}, {"type", "html"}, {"compressed", "false"}}, token_);
  EXPECT_TRUE(html.contentType.starts_with("text/html"));
  EXPECT_NE(html.body.find("a &lt;quoted&gt; passage"), std::string::npos);
  EXPECT_NE(html.body.find("Marked &lt;page&gt;"), std::string::npos);
  EXPECT_NE(html.body.find("my note"), std::string::npos);

  auto pdf = postRaw("/marks/export", {{"markIds", mark}, {"type", "pdf"}, {"compressed", "false"}}, token_);
  EXPECT_TRUE(pdf.body.starts_with("%PDF"));
  // Selecting by engineId exports the card's marks as one text file, zipped. The file is named
  // after the card, with < and > replaced by underscores.
  auto zip = postRaw("/marks/export", {{"engineId", card}, {"type", "text"}, {"compressed", "true"}}, token_);
  EXPECT_EQ(zipEntries(zip.body), std::vector<std::string>{"Marked _page_.txt"});

  // Another user asking for this mark gets a 404 envelope, as with cards.
  auto foreign = postRaw("/marks/export", {{"markIds", mark}, {"type", "md"}}, signIn("o@example.org"));
  EXPECT_EQ(json::parse(foreign.body)["code"], 404);
}

}  // namespace
}  // namespace vantu::testing
