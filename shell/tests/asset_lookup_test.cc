/*
 * Tests asset lookup against a small Brotli-compressed table built in memory: exact paths,
 * extensionless routes that resolve to a matching .html file or fall back to the start page,
 * missing files with extensions failing as NotFound, a missing index, a corrupt blob, and MIME
 * types chosen by extension. The Fixture builds the blob and the records that loadAsset reads
 * through table().
 */
#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/asset_lookup.h"

namespace vantu::shell {
namespace {

// A small table built the way the generator builds it: one blob, identical bodies shared.
class Fixture {
 public:
  Fixture() {
    add("/about.html", "<p>about</p>");
    add("/index.html", "<!doctype html><body class=loading>");
    add("/static/a.js", "console.log(1)");
    add("/static/copy.js", "console.log(1)");
  }
  // The table points into blob's bytes, so the Fixture must outlive every table taken from it.
  AssetTable table() const { return {records, reinterpret_cast<const unsigned char*>(blob.data())}; }
  std::string blob;
  std::vector<AssetRecord> records;

 private:
  // A body equal to an earlier one reuses that record's offset and sizes, so both paths read the
  // same bytes in the blob; original_ runs parallel to records, so the index &r - records.data()
  // finds r's text.
  void add(std::string_view path, const std::string& content) {
    for (const auto& r : records) {
      if (r.originalSize == content.size() && original_[&r - records.data()] == content) {
        records.push_back({path, r.offset, r.compressedSize, r.originalSize});
        original_.push_back(content);
        return;
      }
    }
    // The buffer is sized to Brotli's bound for this input; `size` goes in as the capacity and
    // comes back as the compressed length, which is all that gets appended.
    std::string out(BrotliEncoderMaxCompressedSize(content.size()) + 16, '\0');
    size_t size = out.size();
    BrotliEncoderCompress(9, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, content.size(),
                          reinterpret_cast<const uint8_t*>(content.data()), &size,
                          reinterpret_cast<uint8_t*>(out.data()));
    // The offset is the blob's length before the append; the first record starts at 0 and the next
    // starts right after the first's compressed bytes.
    records.push_back({path, blob.size(), size, content.size()});
    original_.push_back(content);
    blob.append(out.data(), size);
  }
  std::vector<std::string> original_;
};

// Copies the asset's body into a string so EXPECT_EQ can compare and print it.
std::string bodyOf(const Asset& a) { return {a.body.begin(), a.body.end()}; }

TEST(AssetLookup, ResolvesPathsAndFallsBack) {
  Fixture f;
  struct Case {
    std::string request, served, body;
  } cases[] = {
      {"/index.html", "/index.html", "<!doctype html><body class=loading>"},
      {"/static/a.js", "/static/a.js", "console.log(1)"},
      {"/static/copy.js", "/static/copy.js", "console.log(1)"},  // shares the stored body
      {"/about", "/about.html", "<p>about</p>"},
      {"/inbox", "/index.html", "<!doctype html><body class=loading>"},
      {"/card", "/index.html", "<!doctype html><body class=loading>"},
      {"/v1.2/inbox", "/index.html", "<!doctype html><body class=loading>"},  // a dot before the last segment
      {"/", "/index.html", "<!doctype html><body class=loading>"},
      {"", "/index.html", "<!doctype html><body class=loading>"},
  };
  for (const auto& c : cases) {
    auto asset = loadAsset(f.table(), c.request);
    ASSERT_TRUE(asset) << c.request;
    EXPECT_EQ(asset->path, c.served) << c.request;
    EXPECT_EQ(bodyOf(*asset), c.body) << c.request;
  }
}

TEST(AssetLookup, MissingFilesAreNotAnsweredWithThePage) {
  Fixture f;
  // A missing script or style must fail as itself, not load the start page as JavaScript.
  for (const char* request : {"/static/missing.js", "/static/missing.css", "/missing.png", "/dir.v2/x.js"})
    EXPECT_EQ(loadAsset(f.table(), request).error(), AssetError::NotFound) << request;
}

// Without /index.html, a route has nothing to fall back to and gives NotFound; overwriting every
// blob byte makes the stored stream fail to decompress, which is reported as Corrupt.
TEST(AssetLookup, ReportsMissingIndexAndCorruptBodies) {
  Fixture f;
  auto withoutIndex = f.records;
  std::erase_if(withoutIndex, [](const AssetRecord& r) { return r.path == "/index.html"; });
  AssetTable table{withoutIndex, reinterpret_cast<const unsigned char*>(f.blob.data())};
  EXPECT_EQ(loadAsset(table, "/inbox").error(), AssetError::NotFound);

  f.blob.assign(f.blob.size(), '\x7f');
  EXPECT_EQ(loadAsset(f.table(), "/index.html").error(), AssetError::Corrupt);
}

// Extensions match regardless of case (main.CSS), and only the last segment counts, so
// /dir.v2/file has no extension.
TEST(AssetLookup, MimeTypeFromExtension) {
  struct Case {
    const char* path;
    const char* type;
  } cases[] = {
      {"/index.html", "text/html; charset=utf-8"},
      {"/static/js/main.1a2b.js", "text/javascript; charset=utf-8"},
      {"/static/css/main.CSS", "text/css; charset=utf-8"},
      {"/loader.svg", "image/svg+xml"},
      {"/fonts/D-DIN-Bold.otf", "font/otf"},
      {"/manifest.json", "application/json"},
      {"/video/intro.mp4", "video/mp4"},
      {"/videos/onboarding/extension.webm", "video/webm"},
      {"/no-extension", "application/octet-stream"},
      {"/dir.v2/file", "application/octet-stream"},
  };
  for (const auto& c : cases) EXPECT_EQ(mimeTypeFor(c.path), c.type) << c.path;
}

}  // namespace
}  // namespace vantu::shell
