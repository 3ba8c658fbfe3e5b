// Backing up the whole library and restoring it: a restored library is the one backed up (cards
// and stored files), the restoring session stays signed in, and an archive that is no backup of
// this library is refused without changing anything. Only the library's owner may do either.
#include <httplib.h>

#include "tests/harness.h"
#include "transfer/zip_writer.h"

namespace vantu::testing {
namespace {

class LibraryBackupTest : public ServiceTest {
 protected:
  void configure(ServiceOptions& options) override { options.libraryOwner = "owner@example.org"; }

  std::string backup(const std::string& token) {
    httplib::Client client("127.0.0.1", service_->port());
    auto reply = client.Post("/c/api/library/backup", httplib::Headers{{"Authorization", token}}, "",
                             "application/x-www-form-urlencoded");
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->get_header_value("Content-Type"), "application/zip");
    return reply->body;
  }

  Reply restore(const std::string& archive, const std::string& token) {
    httplib::Client client("127.0.0.1", service_->port());
    httplib::MultipartFormDataItems form{{"backupFile", archive, "backup.zip", "application/zip"}};
    auto reply = client.Post("/c/api/library/restore", httplib::Headers{{"Authorization", token}}, form);
    return {reply->status, json::parse(reply->body)};
  }

  std::vector<std::string> titles(const std::string& token) {
    std::vector<std::string> out;
    const auto list = get("/v2/search_engine/my", {}, token);
    for (const auto& card : list.data()) {
      out.push_back(card.value("title", ""));
    }
    std::ranges::sort(out);
    return out;
  }

  Reply restoreStored(const std::string& key, const std::string& token) {
    const std::string address = "http://127.0.0.1:" + std::to_string(service_->port()) + "/files/resource/" + key;
    return post("/library/restore", {{"url", address}}, token);
  }

  // Stores bytes through the upload host; the storage key.
  std::string uploaded(const std::string& bytes, const std::string& token = "") {
    auto grant = get("/qiniu/token", {{"fileName", "note.txt"}, {"type", "0"}}, token.empty() ? token_ : token).data();
    httplib::Client client("127.0.0.1", service_->port());
    httplib::MultipartFormDataItems items{{"file", bytes, "note.txt", "application/octet-stream"},
                                          {"token", grant.value("token", ""), "", ""},
                                          {"key", grant.value("key", ""), "", ""},
                                          {"fname", "note.txt", "", ""}};
    auto reply = client.Post("/", items);
    EXPECT_TRUE(reply && reply->status == 200);
    return grant.value("key", "");
  }

  // The stored file's bytes as its owner reads them; empty when it cannot be read.
  std::string storedFile(const std::string& key) {
    httplib::Client client("127.0.0.1", service_->port());
    auto reply = client.Get("/files/resource/" + key, httplib::Headers{{"Authorization", token_}});
    return reply && reply->status == 200 ? reply->body : "";
  }

  std::string memo(const std::string& title) {
    return addCard(token_, {{"type", "2"}, {"content", "memo"}, {"title", title}});
  }
};

TEST_F(LibraryBackupTest, RestoringBringsBackWhatWasBackedUpAndKeepsTheSessionSignedIn) {
  (void)memo("kept");
  const auto removed = memo("removed later");
  const std::string key = uploaded("stored file bytes");
  const std::string archive = backup(token_);
  // A session opened after the backup is not in it, yet it restores and stays signed in.
  const std::string later = *service_->ownerSession("owner@example.org", "Owner");

  ASSERT_EQ(post("/search_engine/delete/" + removed, {}, token_).code(), 200);
  ASSERT_EQ(post("/search_engines/recycle/clean", {{"searchEngines", cardRefs({removed})}}, token_).code(), 200);
  // As if the stored files had been lost with the disk.
  std::filesystem::remove_all(dataDir_ / "files" / "blobs");
  ASSERT_EQ(storedFile(key), "");
  (void)memo("added after the backup");
  ASSERT_EQ(titles(token_), (std::vector<std::string>{"added after the backup", "kept"}));

  auto reply = restore(archive, later);
  ASSERT_EQ(reply.code(), 200) << reply.body;
  EXPECT_EQ(get("/v2/search_engine/my", {}, later).code(), 200) << "the restoring session is still signed in";
  EXPECT_EQ(titles(token_), (std::vector<std::string>{"kept", "removed later"}));
  EXPECT_EQ(storedFile(key), "stored file bytes");

  restartService();
  EXPECT_EQ(titles(token_), (std::vector<std::string>{"kept", "removed later"})) << "the restore is on disk";
}

// A backup too large for one request is uploaded to storage first and named by its address; the
// stored copy goes once read, and only the owner's own copy is taken.
TEST_F(LibraryBackupTest, ABackupStoredFirstRestoresAndIsThenForgotten) {
  (void)memo("kept");
  const auto removed = memo("removed later");
  const std::string key = uploaded(backup(token_));
  ASSERT_EQ(post("/search_engine/delete/" + removed, {}, token_).code(), 200);

  auto reply = restoreStored(key, token_);
  ASSERT_EQ(reply.code(), 200) << reply.body;
  EXPECT_EQ(titles(token_), (std::vector<std::string>{"kept", "removed later"}));
  EXPECT_EQ(storedFile(key), "");
  EXPECT_EQ(restoreStored(key, token_).code(), 404);

  const std::string other = signIn("other@example.org");
  const std::string theirs = uploaded(backup(token_), other);
  EXPECT_EQ(restoreStored(theirs, token_).code(), 404);
}

TEST_F(LibraryBackupTest, ArchivesThatAreNoBackupOfThisLibraryAreRefusedAndChangeNothing) {
  (void)memo("mine");
  const std::string good = backup(token_);

  auto entries = [](std::vector<transfer::ZipEntry> list) { return *transfer::writeZip(list); };
  std::string flipped = good;
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x5a);
  const std::string manifest = R"({"format":"vantu-library-backup","version":1})";

  struct Case {
    const char* what;
    std::string archive;
  };
  const std::vector<Case> cases = {
      {"not a zip", "just text"},
      {"a damaged zip", flipped},
      {"a zip of something else", entries({{"notes.txt", "hello"}})},
      {"a manifest over a database that is not one",
       entries({{"vantu-backup.json", manifest}, {"library.sqlite3", "SQLite format 3 but not really"}})},
      {"a newer format",
       entries({{"vantu-backup.json", R"({"format":"vantu-library-backup","version":99})"}, {"library.sqlite3", ""}})},
      {"a file whose bytes are not its name",
       entries({{"vantu-backup.json", manifest}, {"library.sqlite3", ""}, {"files/" + std::string(64, 'a'), "x"}})},
  };
  for (const auto& c : cases) {
    auto reply = restore(c.archive, token_);
    EXPECT_EQ(reply.code(), 400) << c.what << ": " << reply.body;
  }
  EXPECT_EQ(titles(token_), (std::vector<std::string>{"mine"})) << "the library is untouched";

  // Another library's backup: it does not hold this library's owner.
  const std::string other = signIn("other@example.org");
  EXPECT_EQ(post("/library/backup", {}, other).code(), 400) << "only the owner backs up";
  EXPECT_EQ(restore(good, other).code(), 400) << "only the owner restores";
  EXPECT_EQ(get("/library/info", {}, other).data(), json({{"owner", false}}));
  const auto info = get("/library/info", {}, token_).data();
  EXPECT_EQ(info["owner"], true);
  EXPECT_EQ(info["location"], dataDir_.string());
  EXPECT_GT(info["size"].get<std::int64_t>(), 0);
}

}  // namespace
}  // namespace vantu::testing
