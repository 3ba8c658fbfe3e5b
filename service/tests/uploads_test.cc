// Uploads and file hosting: tokens and their refusals, form and part uploads,
// presigned PUTs, who may read which file, hostile keys, and remote cover fetches.
#include <arpa/inet.h>
#include <zlib.h>

#include <thread>

#include <httplib.h>

#include "api/file_services.h"
#include "fetch/remote_image.h"
#include "files/grants.h"
#include "files/signer.h"
#include "http/url_text.h"
#include "tests/harness.h"
#include "tests/loopback_server.h"

namespace vantu::testing {
namespace {

// Holds what the token endpoint returns: the upload token and the key the stored object will be
// named by.
struct Grant {
  std::string token;
  std::string key;
};

std::string urlSafe(const std::string& text) { return files::base64Url(text); }

// Turns base64url into standard base64 by mapping '-' to '+' and '_' to '/', then padding with '='
// to a multiple of four. For example, a six-character encoding gains two '='.
std::string standardBase64(const std::string& text) {
  std::string out = files::base64Url(text);
  for (auto& c : out) c = c == '-' ? '+' : c == '_' ? '/' : c;
  while (out.size() % 4 != 0) out += '=';
  return out;
}

// Returns Unix seconds, used to set deadlines on grants built by hand.
std::int64_t now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

class UploadsTest : public ServiceTest {
 protected:
  // A fresh client per call, pointed at the service's loopback port. Uploads go to "/" and files
  // are served under /files, outside the /c/api prefix that get and post use.
  httplib::Client client() { return httplib::Client("127.0.0.1", service_->port()); }

  // If the reply lacks token or key, that field is returned as an empty string. The failure is
  // recorded but the test does not stop.
  Grant grant(const std::string& token, const std::string& fileName, bool bucketPrivate = true) {
    auto reply =
        get("/qiniu/token",
            {{"fileName", fileName}, {"type", "0"}, {"bucketPrivate", bucketPrivate ? "true" : "false"}}, token);
    EXPECT_EQ(reply.code(), 200) << reply.body;
    return {reply.data().value("token", ""), reply.data().value("key", "")};
  }

  // The form carries the file part together with the token, key and fname fields, posted to the
  // root path.
  httplib::Result formUpload(const Grant& grant, const std::string& bytes, const std::string& fname = "note.txt") {
    httplib::MultipartFormDataItems items{{"file", bytes, fname, "application/octet-stream"},
                                          {"token", grant.token, "", ""},
                                          {"key", grant.key, "", ""},
                                          {"fname", fname, "", ""}};
    return client().Post("/", items);
  }

  // Grants, uploads and returns the key. A failed upload is recorded but the key is still
  // returned.
  std::string uploaded(const std::string& bytes, const std::string& fname, bool bucketPrivate = true) {
    const Grant g = grant(token_, fname, bucketPrivate);
    auto res = formUpload(g, bytes, fname);
    EXPECT_TRUE(res && res->status == 200) << (res ? res->body : "no reply");
    return g.key;
  }

  httplib::Result file(const std::string& path, const httplib::Headers& headers = {}) {
    return client().Get(path, headers);
  }

  // A signer with the service's own key, to make tokens the service would have made.
  files::Signer serviceSigner() { return *files::Signer::create(dataDir_ / "files.key"); }

  // An upload's path is built from the bucket name and the base64url of the grant's key. The
  // bucket defaults to private.
  std::string uploadsPath(const Grant& g, const std::string& bucket = "private") {
    return "/buckets/" + bucket + "/objects/" + urlSafe(g.key) + "/uploads";
  }
  // Part uploads authenticate with the "UpToken" scheme rather than a session token.
  httplib::Headers upToken(const Grant& g) { return {{"Authorization", "UpToken " + g.token}}; }
  // Starts a multipart upload and returns its uploadId, or "" when no reply came.
  std::string initParts(const Grant& g) {
    // A body-less POST, as browsers send it.
    auto headers = upToken(g);
    // Content-Length is set to 0 explicitly because the POST has no body.
    headers.emplace("Content-Length", "0");
    auto res = client().Post(uploadsPath(g), headers, "", "application/octet-stream");
    EXPECT_TRUE(res && res->status == 200) << (res ? res->body : "no reply");
    return res ? json::parse(res->body).value("uploadId", "") : "";
  }
  // The part number goes in the path. Content-MD5 is checked by the server against the bytes.
  httplib::Result putPart(const Grant& g, const std::string& id, int number, const std::string& bytes,
                          const std::string& contentMd5) {
    auto headers = upToken(g);
    headers.emplace("Content-MD5", contentMd5);
    return client().Put(uploadsPath(g) + "/" + id + "/" + std::to_string(number), headers, bytes,
                        "application/octet-stream");
  }
  // Completes the upload with the given parts list. fname is always "big.bin".
  httplib::Result complete(const Grant& g, const std::string& id, const json& parts) {
    return client().Post(uploadsPath(g) + "/" + id, upToken(g), json{{"parts", parts}, {"fname", "big.bin"}}.dump(),
                         "application/json");
  }
};

TEST_F(UploadsTest, TokenNamesAFreshKeyWithTheExtension) {
  const Grant a = grant(token_, "Photo.PNG");
  const Grant b = grant(token_, "Photo.PNG");
  // The key is 32 characters plus the lowercased extension ".png" (4 characters), 36 in all. Two
  // requests for the same name get different keys.
  EXPECT_TRUE(a.key.ends_with(".png")) << a.key;
  EXPECT_EQ(a.key.size(), 32u + 4u);
  EXPECT_NE(a.key, b.key);
  // The token has three colon-separated fields. The last one is read as a base64 policy in the
  // forged-token test.
  EXPECT_EQ(std::ranges::count(a.token, ':'), 2);
  // A name with no extension gives a key without a dot. Slashes in the name never reach the key.
  EXPECT_TRUE(grant(token_, "no extension here").key.find('.') == std::string::npos);
  EXPECT_TRUE(grant(token_, "evil.ph/../p").key.find('/') == std::string::npos);
}

TEST_F(UploadsTest, TokenRequestsWithBadInputAreRefused) {
  const struct {
    Fields query;
    std::string token;
    int code;
  } cases[] = {
      {{{"type", "0"}}, token_, 400},                             // no name
      {{{"fileName", ""}, {"type", "0"}}, token_, 400},           // empty name
      {{{"fileName", "a.png"}}, token_, 400},                     // no kind
      {{{"fileName", "a.png"}, {"type", "4"}}, token_, 400},      // unknown kind
      {{{"fileName", "a.png"}, {"type", "cover"}}, token_, 400},  // not a number
      {{{"fileName", "a.png"}, {"type", "1"}}, "", -1006},        // signed out
  };
  // Each bad request is sent to both token endpoints. The signed-out case expects the service code
  // -1006 instead of an HTTP status.
  for (const auto& c : cases) {
    for (const char* path : {"/qiniu/token", "/s3/generatePresignedUrl"}) {
      EXPECT_EQ(get(path, c.query, c.token).code(), c.code) << path << " " << json(c.query).dump();
    }
  }
}

TEST_F(UploadsTest, FormUploadIsServedBackToItsOwnerOnly) {
  const std::string bytes = "plain \x01\x02 bytes";
  const Grant g = grant(token_, "report.pdf");
  auto res = formUpload(g, bytes, "report.pdf");
  ASSERT_TRUE(res && res->status == 200) << (res ? res->body : "no reply");
  const auto reply = json::parse(res->body);
  EXPECT_EQ(reply["key"], g.key);
  // hash is 64 characters long, and fsize equals the number of bytes sent.
  EXPECT_EQ(reply["hash"].get<std::string>().size(), 64u);
  EXPECT_EQ(reply["fsize"], bytes.size());

  // The file is served back with a content type from the .pdf extension, a one-day private cache
  // (86400 s) and a sandbox CSP.
  auto own = file("/files/resource/" + g.key, {{"Authorization", token_}});
  ASSERT_TRUE(own && own->status == 200);
  EXPECT_EQ(own->body, bytes);
  EXPECT_EQ(own->get_header_value("Content-Type"), "application/pdf");
  EXPECT_EQ(own->get_header_value("Cache-Control"), "private, max-age=86400");
  EXPECT_EQ(own->get_header_value("Content-Security-Policy"), "sandbox");
  // The interface mirrors its token into a cookie, which is what <img> and downloads carry.
  auto byCookie = file("/files/image/" + g.key, {{"Cookie", "theme=dark; token=" + token_}});
  ASSERT_TRUE(byCookie);
  EXPECT_EQ(byCookie->status, 200);

  const std::string other = signIn("other@example.org");
  // Four refused readers: none at all, the other user by header, the other user by cookie, and an
  // invalid session. Each gets 404, and the body never contains the file's bytes.
  for (const auto& headers :
       {httplib::Headers{}, httplib::Headers{{"Authorization", other}}, httplib::Headers{{"Cookie", "token=" + other}},
        httplib::Headers{{"Authorization", "not a session"}}}) {
    auto refused = file("/files/image/" + g.key, headers);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 404);
    EXPECT_EQ(refused->body.find(bytes), std::string::npos);
  }
  // Keys are written once.
  auto again = formUpload(g, "other bytes");
  ASSERT_TRUE(again);
  // A second upload to a key already written is refused with 614.
  EXPECT_EQ(again->status, 614);
}

TEST_F(UploadsTest, ReadAddressOpensOnePrivateFileForAShortTime) {
  const std::string key = uploaded("snapshot bytes", "page.html");
  const std::string other = signIn("other@example.org");
  // Only the owner of a key may ask for its read address; unknown keys also give 404.
  EXPECT_EQ(get("/file/readAddress", {{"key", key}}, other).code(), 404) << "only the owner may ask";
  EXPECT_EQ(get("/file/readAddress", {{"key", "no-such-key"}}, token_).code(), 404);
  auto reply = get("/file/readAddress", {{"key", key}}, token_);
  ASSERT_EQ(reply.code(), 200) << reply.body;
  // The query carries expires and signature, and is appended unchanged after "?".
  const std::string query = reply.data().value("query", "");

  auto served = file("/files/file/" + key + "?" + query);
  ASSERT_TRUE(served);
  EXPECT_EQ(served->status, 200);
  EXPECT_EQ(served->body, "snapshot bytes");
  // Files opened through a read address are cached privately for 600 seconds.
  EXPECT_EQ(served->get_header_value("Cache-Control"), "private, max-age=600");

  const std::string otherKey = uploaded("other bytes", "other.html");
  const auto signer = serviceSigner();
  const auto past = std::to_string(api::nowSeconds() - 1);
  // Four refused requests: the same query used on another key, a fresh signature whose deadline
  // passed a second ago, the original signature paired with a past expires, and an empty signature
  // with a far deadline. Each gets 404.
  const struct {
    std::string path;
    const char* why;
  } refused[] = {
      {"/files/file/" + otherKey + "?" + query, "signed for another key"},
      {"/files/file/" + key + "?" + files::presignGet(signer, key, api::nowSeconds() - 1), "expired"},
      {"/files/file/" + key + "?expires=" + past + "&" + query.substr(query.find("signature=")),
       "a signature made for another deadline"},
      {"/files/file/" + key + "?expires=99999999999&signature=", "no signature"},
  };
  for (const auto& c : refused) {
    auto res = file(c.path);
    ASSERT_TRUE(res) << c.why;
    EXPECT_EQ(res->status, 404) << c.why;
  }
}

TEST_F(UploadsTest, ServingHonoursRangesThumbnailsAndDownloadNames) {
  const std::string key = uploaded("0123456789", "digits.txt");
  const httplib::Headers auth{{"Authorization", token_}};
  // bytes=2-5 is inclusive, so four bytes come back, "2345", with status 206.
  auto range = file("/files/image/" + key, {{"Authorization", token_}, {"Range", "bytes=2-5"}});
  ASSERT_TRUE(range);
  EXPECT_EQ(range->status, 206);
  EXPECT_EQ(range->body, "2345");

  // The thumbnail parameters are accepted, and the file's bytes are returned unchanged.
  auto thumbnail = file("/files/image/" + key + "?imageMogr2/auto-orient/thumbnail/300x/blur/1x0/quality/85", auth);
  ASSERT_TRUE(thumbnail);
  EXPECT_EQ(thumbnail->body, "0123456789");

  // attname sets the download name. The plain filename replaces quotes and each byte of é with an
  // underscore, so "Résumé" becomes "R__sum__". filename* carries the percent-encoded UTF-8 form.
  auto download =
      file("/files/resource/" + key + "?attname=" + vantu::http::encodeQueryParam("Résumé \"1\".txt"), auth);
  ASSERT_TRUE(download);
  // The test client percent-decodes header values, so the sent value is compared decoded.
  EXPECT_EQ(download->get_header_value("Content-Disposition"),
            vantu::http::decodeUrl(
                "attachment; filename=\"R__sum__ _1_.txt\"; filename*=UTF-8''R%C3%A9sum%C3%A9%20%221%22.txt", false));

  // The ETag from the download reply is sent back on a plain image request for the same key, and
  // the server answers 304.
  auto cached =
      file("/files/image/" + key, {{"Authorization", token_}, {"If-None-Match", download->get_header_value("ETag")}});
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->status, 304);
}

TEST_F(UploadsTest, PublicFilesAreServedToAnyoneAndThroughTheResizeHost) {
  // A file in the public bucket is served without any credentials and with a year-long immutable
  // cache.
  const std::string key = uploaded("public bytes", "cover.png", false);
  auto res = file("/files/image/" + key);
  ASSERT_TRUE(res && res->status == 200);
  EXPECT_EQ(res->body, "public bytes");
  EXPECT_EQ(res->get_header_value("Content-Type"), "image/png");
  EXPECT_EQ(res->get_header_value("Cache-Control"), "public, max-age=31536000, immutable");
  // The resize path takes base64 JSON naming a key, a bucket and edits. The edits are not applied
  // here, and the original bytes come back.
  const json edit = {{"key", key}, {"bucket", "vantu"}, {"edits", {{"width", 300}, {"fit", "cover"}}}};
  auto resized = file("/files/resize/" + standardBase64(edit.dump()));
  ASSERT_TRUE(resized && resized->status == 200);
  EXPECT_EQ(resized->body, "public bytes");
}

TEST_F(UploadsTest, HostileKeysReachNothing) {
  uploaded("x", "a.png", false);
  // Each path tries to reach outside the stored files: dot-dot segments, encoded slashes, an
  // absolute path, an empty key, a resize request naming a relative key, invalid base64, and a
  // directory name. All give 404.
  for (const std::string& path :
       std::vector<std::string>{"/files/image/../files.key", "/files/image/%2e%2e%2Ffiles.key",
                                "/files/image/..%2F..%2Flibrary.sqlite3", "/files/file/%2Fetc%2Fpasswd",
                                "/files/image/", "/files/resize/" + standardBase64(R"({"key":"../files.key"})"),
                                "/files/resize/not-base64!", "/files/image/files/blobs"}) {
    auto res = file(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 404) << path;
  }
  // A token can only name a key the service made, and that key is all it allows.
  const Grant g = grant(token_, "a.txt");
  // A real token sent with a key it was not issued for is refused with 403.
  auto res = formUpload({g.token, "../../files.key"}, "x");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 403);
}

TEST_F(UploadsTest, ForgedExpiredAndMismatchedTokensAreRefused) {
  const Grant g = grant(token_, "a.txt");
  // The text after the token's last colon is base64url JSON, and its uid is read to rebuild a
  // grant the service would sign.
  const auto userId = json::parse(*files::fromBase64(g.token.substr(g.token.rfind(':') + 1), true))["uid"];
  const auto signer = serviceSigner();
  const auto otherKeyFile = dataDir_ / "other.key";
  // A second signer with a separate key file, whose signatures the service must reject.
  const auto stranger = *files::Signer::create(otherKeyFile);
  const files::UploadGrant base{userId.get<std::int64_t>(), g.key, files::Bucket::Private, 0, now() + 600};
  files::UploadGrant expired = base;
  expired.deadline = now() - 1;
  files::UploadGrant otherKey = base;
  otherKey.key = grant(token_, "b.txt").key;
  // A token's signed part is everything before its last colon. This takes the colon and policy of
  // a token for otherKey, cut at the offset where g's policy starts.
  const std::string policyOfOther = files::issueUploadToken(signer, otherKey).substr(g.token.rfind(':'));

  // The valid token gives 200. A foreign signature, an expired deadline, g's signature joined to
  // another key's policy, and garbage each give 401. A correctly signed token for another key,
  // sent with g.key, gives 403.
  const struct {
    std::string name;
    Grant sent;
    int status;
  } cases[] = {
      {"valid", {files::issueUploadToken(signer, base), g.key}, 200},
      {"foreign signature", {files::issueUploadToken(stranger, base), g.key}, 401},
      {"expired", {files::issueUploadToken(signer, expired), g.key}, 401},
      {"policy swapped under a real signature",
       {g.token.substr(0, g.token.rfind(':')) + policyOfOther, otherKey.key},
       401},
      {"token for another key", {files::issueUploadToken(signer, otherKey), g.key}, 403},
      {"garbage", {"vantu:x", g.key}, 401},
  };
  for (const auto& c : cases) {
    auto res = formUpload(c.sent, "bytes of " + c.name);
    ASSERT_TRUE(res) << c.name;
    EXPECT_EQ(res->status, c.status) << c.name << ": " << res->body;
  }
  // The same checks guard the part uploads.
  auto init = client().Post(uploadsPath(g), {{"Authorization", "UpToken " + files::issueUploadToken(signer, expired)}},
                            "", "application/json");
  ASSERT_TRUE(init);
  EXPECT_EQ(init->status, 401);
  auto wrongBucket = client().Post(uploadsPath(g, "public"), upToken(g), "", "application/json");
  ASSERT_TRUE(wrongBucket);
  EXPECT_EQ(wrongBucket->status, 403);
}

TEST_F(UploadsTest, FormUploadChecksTheCrc) {
  const Grant g = grant(token_, "a.txt");
  const std::string bytes = "checked bytes";
  httplib::MultipartFormDataItems items{{"file", bytes, "a.txt", "text/plain"},
                                        {"token", g.token, "", ""},
                                        {"key", g.key, "", ""},
                                        {"crc32", "12345", "", ""}};
  // The crc32 field does not match the bytes, so the upload gets 406.
  auto bad = client().Post("/", items);
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->status, 406);
  // zlib's crc32 with seed 0 over the bytes, written in decimal, is the value the server accepts.
  items.back().content = std::to_string(crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
  auto good = client().Post("/", items);
  ASSERT_TRUE(good);
  EXPECT_EQ(good->status, 200) << good->body;
}

TEST_F(UploadsTest, PartUploadAssemblesPartsSentOutOfOrder) {
  const Grant g = grant(token_, "big.bin");
  // The first part is 300000 bytes, followed by a short tail.
  const std::string first(300000, 'a'), second = "the tail";
  const std::string id = initParts(g);
  // The uploadId is 32 characters long.
  ASSERT_EQ(id.size(), 32u);
  // Concurrent part uploads arrive in any order.
  auto late = putPart(g, id, 2, second, md5(second));
  ASSERT_TRUE(late && late->status == 200) << (late ? late->body : "no reply");
  auto early = putPart(g, id, 1, first, md5(first));
  ASSERT_TRUE(early && early->status == 200);
  // Each part's etag is taken from its own reply.
  const json parts = {{{"partNumber", 1}, {"etag", json::parse(early->body)["etag"]}},
                      {{"partNumber", 2}, {"etag", json::parse(late->body)["etag"]}}};

  // Refused completions: parts listed out of order, a third part never uploaded, a gap from 1 to
  // 3, a wrong etag, and an empty list. Each gives 400 and leaves the upload open, which is why
  // the correct completion below still succeeds.
  const struct {
    std::string name;
    json parts;
  } refused[] = {
      {"out of order", json::array({parts[1], parts[0]})},
      {"missing part", json::array({parts[0], {{"partNumber", 2}, {"etag", "0"}}, {{"partNumber", 3}, {"etag", "0"}}})},
      {"gap", json::array({parts[0], {{"partNumber", 3}, {"etag", parts[1]["etag"]}}})},
      {"wrong etag", json::array({parts[0], {{"partNumber", 2}, {"etag", md5("other")}}})},
      {"empty", json::array()},
  };
  for (const auto& c : refused) {
    auto res = complete(g, id, c.parts);
    ASSERT_TRUE(res) << c.name;
    EXPECT_EQ(res->status, 400) << c.name << ": " << res->body;
  }
  auto done = complete(g, id, parts);
  ASSERT_TRUE(done && done->status == 200) << (done ? done->body : "no reply");
  EXPECT_EQ(json::parse(done->body)["key"], g.key);
  auto served = file("/files/file/" + g.key, {{"Authorization", token_}});
  ASSERT_TRUE(served);
  // The stored body is the parts in part-number order, not arrival order.
  EXPECT_EQ(served->body, first + second);
  // The upload is gone once completed.
  auto after = putPart(g, id, 3, "more", md5("more"));
  ASSERT_TRUE(after);
  // Once completed, the upload id is gone, and a further part gets 612.
  EXPECT_EQ(after->status, 612);
}

TEST_F(UploadsTest, PartUploadRefusesBadPartsForeignUploadsAndAbortedOnes) {
  const Grant g = grant(token_, "big.bin");
  const std::string id = initParts(g);
  auto badMd5 = putPart(g, id, 1, "bytes", md5("other bytes"));
  ASSERT_TRUE(badMd5);
  // A Content-MD5 that does not match the bytes gives 406.
  EXPECT_EQ(badMd5->status, 406);
  auto badNumber = putPart(g, id, 0, "bytes", md5("bytes"));
  ASSERT_TRUE(badNumber);
  // Part numbers start at 1, so 0 gives 400.
  EXPECT_EQ(badNumber->status, 400);

  // Another user's valid token does not reach this upload.
  const Grant foreign = grant(signIn("other@example.org"), "big.bin");
  auto res =
      client().Put(uploadsPath(foreign) + "/" + id + "/1", upToken(foreign), "bytes", "application/octet-stream");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 612);

  // DELETE aborts the upload, and later parts get 612.
  auto aborted = client().Delete(uploadsPath(g) + "/" + id, upToken(g));
  ASSERT_TRUE(aborted && aborted->status == 200);
  auto afterAbort = putPart(g, id, 1, "bytes", md5("bytes"));
  ASSERT_TRUE(afterAbort);
  EXPECT_EQ(afterAbort->status, 612);
}

TEST_F(UploadsTest, PresignedPutStoresTheBodyAndRefusesTampering) {
  auto reply = get("/s3/generatePresignedUrl", {{"fileName", "scan.pdf"}, {"type", "0"}}, token_);
  ASSERT_EQ(reply.code(), 200) << reply.body;
  const std::string key = reply.data()["key"];
  const std::string url = reply.data()["presignedUrl"];
  // The content type comes from the .pdf extension and is part of what is signed.
  EXPECT_EQ(reply.data()["contentType"], "application/pdf");
  const std::string origin = "http://127.0.0.1:" + std::to_string(service_->port());
  // The presigned URL points at the service itself, under /s3/upload/ followed by the key.
  ASSERT_TRUE(url.starts_with(origin + "/s3/upload/" + key + "?")) << url;
  const std::string path = url.substr(origin.size());

  // Replaces only the first occurrence of from.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string out = path;
    out.replace(out.find(from), from.size(), to);
    return out;
  };
  // 10 is the length of "signature=", so this takes everything after it to the end of the path.
  const std::string signature = path.substr(path.find("signature=") + 10);
  std::string forged = signature;
  // The first character changes to a letter it cannot already be, so the signature always differs.
  forged[0] = forged[0] == 'A' ? 'B' : 'A';
  // A forged signature, a content type changed in the address, and another key in the path each
  // give 401. An intact address whose PUT content type differs from the signed one gives 403.
  const struct {
    std::string name;
    std::string path;
    std::string contentType;
    int status;
  } refused[] = {
      {"forged signature", replaced(signature, forged), "application/pdf", 401},
      {"content type changed in the address", replaced("application%2Fpdf", "text%2Fhtml"), "text/html", 401},
      {"content type differs from the signed one", path, "text/html", 403},
      {"other key", replaced(key, std::string(32, 'a') + ".pdf"), "application/pdf", 401},
  };
  for (const auto& c : refused) {
    auto res = client().Put(c.path, "%PDF bytes", c.contentType);
    ASSERT_TRUE(res) << c.name;
    EXPECT_EQ(res->status, c.status) << c.name << ": " << res->body;
  }
  // The untouched path with the signed content type stores the body.
  auto put = client().Put(path, "%PDF bytes", "application/pdf");
  ASSERT_TRUE(put && put->status == 200) << (put ? put->body : "no reply");
  auto served = file("/files/file/" + key, {{"Authorization", token_}});
  ASSERT_TRUE(served && served->status == 200);
  EXPECT_EQ(served->body, "%PDF bytes");
}

TEST_F(UploadsTest, RemoteImageFromAPrivateAddressGetsNoKey) {
  httplib::Server images;
  images.Get("/cover.png",
             [](const httplib::Request&, httplib::Response& res) { res.set_content("\x89PNG fake", "image/png"); });
  const int port = images.bind_to_any_port("127.0.0.1");
  std::thread thread = listenInBackground(images);
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/cover.png";
  // As the client sends it: encoded once more before the query encoding.
  auto reply = get("/search_engine/qiniu/key", {{"url", vantu::http::encodeQueryParam(url)}}, token_);
  EXPECT_EQ(reply.code(), 200) << reply.body;
  // The reply is 200, but no key is returned for the loopback image.
  EXPECT_FALSE(reply.data().contains("key")) << reply.body;
  // A file URL, a gopher URL and a link-local address each also get 200 with no key.
  for (const char* refused : {"file:///etc/passwd", "gopher://127.0.0.1/", "http://169.254.169.254/latest/meta-data"}) {
    auto r = get("/search_engine/qiniu/key", {{"url", vantu::http::encodeQueryParam(refused)}}, token_);
    EXPECT_EQ(r.code(), 200);
    EXPECT_FALSE(r.data().contains("key")) << refused;
  }
  images.stop();
  thread.join();
}

TEST(RemoteImageFetch, KeepsOnlyImagesWithinTheSizeCap) {
  httplib::Server pages;
  pages.Get("/cover.png", [](const httplib::Request&, httplib::Response& res) {
    // The content type carries a charset parameter, which the returned mime drops.
    res.set_content("\x89PNG fake", "image/png; charset=binary");
  });
  pages.Get("/page", [](const httplib::Request&, httplib::Response& res) { res.set_content("<p>", "text/html"); });
  pages.Get("/huge.png", [](const httplib::Request&, httplib::Response& res) {
    // 64 << 10 is 65,536 bytes, twice the 32 << 10 (32,768-byte) cap set in limits.
    res.set_content(std::string(64 << 10, 'x'), "image/png");
  });
  pages.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/cover.png"); });
  const int port = pages.bind_to_any_port("127.0.0.1");
  std::thread thread = listenInBackground(pages);
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  // The second field is the byte cap that /huge.png exceeds.
  const fetch::ImageLimits limits{5, 32 << 10};
  // AddressScope::Any lets these fetches reach the loopback server.
  const auto anyAddress = fetch::AddressScope::Any;

  auto image = fetch::fetchImage(base + "/cover.png", limits, anyAddress);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->bytes, "\x89PNG fake");
  EXPECT_EQ(image->mime, "image/png");
  // The redirect from /moved to /cover.png is followed.
  EXPECT_TRUE(fetch::fetchImage(base + "/moved", limits, anyAddress));
  // A text/html reply is not kept as an image.
  EXPECT_FALSE(fetch::fetchImage(base + "/page", limits, anyAddress));
  EXPECT_FALSE(fetch::fetchImage(base + "/huge.png", limits, anyAddress));
  // The real policy refuses the same server, redirects included.
  EXPECT_FALSE(fetch::fetchImage(base + "/cover.png", limits));
  pages.stop();
  thread.join();
}

TEST(RemoteImageFetch, TellsPublicAddressesFromInternalOnes) {
  const struct {
    const char* address;
    bool isPublic;
  } cases[] = {
      {"93.184.216.34", true},
      {"8.8.8.8", true},
      {"2606:4700::1111", true},
      {"127.0.0.1", false},
      {"10.1.2.3", false},
      {"172.16.0.1", false},
      {"172.32.0.1", true},
      {"192.168.1.1", false},
      {"169.254.169.254", false},
      {"100.64.0.1", false},
      {"0.0.0.0", false},
      {"224.0.0.1", false},
      {"255.255.255.255", false},
      {"::1", false},
      {"::", false},
      {"fe80::1", false},
      {"fc00::1", false},
      {"fd12::1", false},
      {"ff02::1", false},
      {"::ffff:127.0.0.1", false},
      {"::ffff:10.0.0.1", false},
      {"::ffff:93.184.216.34", true},
      {"64:ff9b::a00:1", false},
  };
  for (const auto& c : cases) {
    // The zero-initialised storage is large enough for either address family.
    sockaddr_storage storage{};
    // A colon marks an IPv6 literal; anything else is parsed as IPv4. The family is set so that
    // isPublicAddress reads the matching structure.
    if (std::string_view(c.address).find(':') == std::string_view::npos) {
      auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
      v4->sin_family = AF_INET;
      // inet_pton returns 1 for a valid literal, so a malformed table entry stops the test here.
      ASSERT_EQ(inet_pton(AF_INET, c.address, &v4->sin_addr), 1) << c.address;
    } else {
      auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
      v6->sin6_family = AF_INET6;
      ASSERT_EQ(inet_pton(AF_INET6, c.address, &v6->sin6_addr), 1) << c.address;
    }
    EXPECT_EQ(fetch::isPublicAddress(reinterpret_cast<const sockaddr*>(&storage)), c.isPublic) << c.address;
  }
}

}  // namespace
}  // namespace vantu::testing
