/*
 * Checks verifyUpdateSignature against signatures made by the minisign tool, skipping when the
 * tool is absent. Set-up creates two key pairs without a password and a small package file in a
 * temporary folder. sign runs minisign over the package and base64-encodes the signature file, and
 * the public key file is encoded the same way, because verifyUpdateSignature takes both as base64
 * text. Each forgery must be refused with an error containing the expected fragment.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "update/update_signature.h"

// Signatures made by the real minisign tool, verified by the host's own code.
namespace vantu::shell {
namespace {

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each input byte adds 8 bits to value, and every full group of 6 bits emits a character; bits
// starts at -6 so nothing is emitted before 6 bits exist. For one byte, bits reaches 2 and its top
// 6 bits are emitted. The tail step then shifts the last 2 bits up into a 6-bit group, and the
// output is padded with "==" to a multiple of 4.
std::string base64(const std::string& bytes) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned value = 0;
  int bits = -6;
  for (unsigned char c : bytes) {
    value = (value << 8) + c;
    bits += 8;
    while (bits >= 0) {
      out += kAlphabet[(value >> bits) & 0x3F];
      bits -= 6;
    }
  }
  if (bits > -6) out += kAlphabet[((value << 8) >> (bits + 8)) & 0x3F];
  while (out.size() % 4) out += '=';
  return out;
}

// Output is discarded; a non-zero exit status fails the current test.
void run(const std::string& command) { ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command; }

class UpdateSignature : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP in SetUp skips the test body as well.
    if (std::system("command -v minisign >/dev/null 2>&1") != 0) GTEST_SKIP() << "minisign is not installed";
    const auto d = dir.path().string();
    run("minisign -G -W -p " + d + "/key.pub -s " + d + "/key.sec");
    run("minisign -G -W -p " + d + "/other.pub -s " + d + "/other.sec");
    std::ofstream(dir.path() / "package.zip", std::ios::binary) << "PK\x03\x04 the new version's files";
    package = readFile(dir.path() / "package.zip");
    publicKey = base64(readFile(dir.path() / "key.pub"));
  }

  // Signs the package with minisign and returns the signature file's base64, as a manifest carries it.
  std::string sign(const std::string& key, const std::string& flags = "") {
    const auto d = dir.path().string();
    run("minisign -S " + flags + " -s " + d + "/" + key + ".sec -m " + d + "/package.zip -x " + d + "/package.sig");
    return base64(readFile(dir.path() / "package.sig"));
  }

  std::expected<void, std::string> verify(const std::string& bytes, const std::string& signature,
                                          const std::string& key) {
    return verifyUpdateSignature({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, signature, key);
  }

  testing::TempDir dir;
  std::string package;
  std::string publicKey;
};

TEST_F(UpdateSignature, AcceptsWhatMinisignSigns) {
  auto verified = verify(package, sign("key"), publicKey);
  EXPECT_TRUE(verified) << verified.error();
  // -t sets the trusted comment, which minisign signs too, so a custom comment must verify like
  // the default.
  auto withComment = verify(package, sign("key", "-t 'release 0.3.0'"), publicKey);
  EXPECT_TRUE(withComment) << withComment.error();
}

TEST_F(UpdateSignature, RefusesEveryForgery) {
  const auto good = sign("key");
  const auto signatureText = readFile(dir.path() / "package.sig");
  auto flipped = package;
  // Flipping the low bit of byte 10 changes the package while the good signature still covers the
  // original bytes.
  flipped[10] ^= 0x01;
  auto otherComment = signatureText;
  // 18 is the length of "\ntrusted comment: ", so the first 9 characters of the comment text are
  // overwritten with different text without signing again. The signature over the comment then no
  // longer matches.
  otherComment.replace(otherComment.find("\ntrusted comment: ") + 18, 9, "timestamp:0");
  struct Case {
    const char* name;
    std::string package, signature, key;
    const char* error;
  };
  // -l makes minisign write its legacy signature form, which must be refused by name; other cases
  // swap the key, cut the signature in half, break the base64, or leave the signature or key
  // empty.
  const Case cases[] = {
      {"a flipped byte in the package", flipped, good, publicKey, "does not match its signature"},
      {"a signature by another key", package, sign("other"), publicKey, "signed by another key"},
      {"the other key's public key", package, good, base64(readFile(dir.path() / "other.pub")), "another key"},
      {"a truncated signature", package, good.substr(0, good.size() / 2), publicKey, ""},
      {"the legacy variant", package, sign("key", "-l"), publicKey, "legacy format"},
      {"a swapped trusted comment", package, base64(otherComment), publicKey, "trusted comment does not verify"},
      {"not base64", package, "!!!", publicKey, "not valid base64"},
      {"an empty signature", package, "", publicKey, "not a signature file"},
      {"no key in the build", package, good, "", "not a public-key file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto verified = verify(c.package, c.signature, c.key);
    ASSERT_FALSE(verified);
    EXPECT_NE(verified.error().find(c.error), std::string::npos) << verified.error();
  }
}

}  // namespace
}  // namespace vantu::shell
