/*
 * Checks an update package against a detached signature in the minisign text format. The key and
 * the signature each arrive as the base64 of a text file; fromBase64 and lines unwrap them, and
 * readPublicKey takes the key id and Ed25519 key from the key file. verifyUpdateSignature checks
 * the signature file's layout, algorithm tag and key id. It then verifies the signature over the
 * package's BLAKE2b-512 digest, and finally the global signature over that signature plus the
 * trusted comment.
 */
#include "update/update_signature.h"

#include <sodium.h>

#include <array>
#include <cstring>
#include <vector>

namespace vantu::shell {
namespace {

constexpr size_t kKeyIdBytes = 8;
constexpr std::string_view kTrustedPrefix = "trusted comment: ";

std::expected<std::vector<unsigned char>, std::string> fromBase64(std::string_view text, const char* ignore,
                                                                  const std::string& what) {
  // Every 4 base64 characters decode to at most 3 bytes, and the extra 3 cover a partial last
  // group: 8 characters reserve 9 bytes and use at most 6.
  std::vector<unsigned char> out(text.size() / 4 * 3 + 3);
  size_t length = 0;
  const char* end = nullptr;
  // `ignore` lets the outer encoding skip spaces and line breaks, while inner lines pass nullptr
  // so any such character fails. The `end` check also rejects trailing characters that were not
  // decoded.
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), ignore, &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::unexpected(what + " is not valid base64");
  }
  out.resize(length);
  return out;
}

// Splits on LF and drops a CR before it. A final line without LF is kept, and a blank line in the
// middle still counts toward the line checks.
std::vector<std::string> lines(const std::vector<unsigned char>& bytes) {
  std::vector<std::string> out;
  std::string line;
  for (unsigned char c : bytes) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      out.push_back(std::move(line));
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
  if (!line.empty()) out.push_back(std::move(line));
  return out;
}

struct PublicKey {
  std::array<unsigned char, kKeyIdBytes> id{};
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> key{};
};

std::expected<PublicKey, std::string> readPublicKey(std::string_view base64) {
  auto text = fromBase64(base64, " \r\n", "the update public key");
  if (!text) return std::unexpected(text.error());
  auto keyLines = lines(*text);
  // The key file must be exactly an untrusted comment and one base64 line.
  if (keyLines.size() != 2 || !keyLines[0].starts_with("untrusted comment:")) {
    return std::unexpected("the update public key is not a public-key file");
  }
  auto raw = fromBase64(keyLines[1], nullptr, "the update public key");
  if (!raw) return std::unexpected(raw.error());
  // The decoded key is 2 tag bytes, the 8-byte key id and the Ed25519 public key, in that order.
  if (raw->size() != 2 + kKeyIdBytes + crypto_sign_PUBLICKEYBYTES || (*raw)[0] != 'E' || (*raw)[1] != 'd') {
    return std::unexpected("the update public key is not an Ed25519 key");
  }
  PublicKey key;
  std::memcpy(key.id.data(), raw->data() + 2, kKeyIdBytes);
  std::memcpy(key.key.data(), raw->data() + 2 + kKeyIdBytes, key.key.size());
  return key;
}

}  // namespace

std::expected<void, std::string> verifyUpdateSignature(std::span<const unsigned char> package,
                                                       std::string_view signatureBase64,
                                                       std::string_view publicKeyBase64) {
  // sodium_init returns 1 when already initialised, so only a negative result is an error and
  // repeated calls are fine.
  if (sodium_init() < 0) return std::unexpected("the signature library could not start");
  auto key = readPublicKey(publicKeyBase64);
  if (!key) return std::unexpected(key.error());

  auto text = fromBase64(signatureBase64, " \r\n", "the signature");
  if (!text) return std::unexpected(text.error());
  auto sigLines = lines(*text);
  // The four lines are the untrusted comment, the signature, the trusted comment and the global
  // signature.
  if (sigLines.size() != 4 || !sigLines[0].starts_with("untrusted comment:") ||
      !sigLines[2].starts_with(kTrustedPrefix)) {
    return std::unexpected("the signature is not a signature file");
  }
  auto raw = fromBase64(sigLines[1], nullptr, "the signature");
  if (!raw) return std::unexpected(raw.error());
  if (raw->size() != 2 + kKeyIdBytes + crypto_sign_BYTES) return std::unexpected("the signature has the wrong length");
  // Per the message above, the "Ed" tag is the legacy format and is refused; only "ED", checked
  // next, is accepted.
  if ((*raw)[0] == 'E' && (*raw)[1] == 'd') {
    return std::unexpected("the signature uses the legacy format, which is not accepted");
  }
  if ((*raw)[0] != 'E' || (*raw)[1] != 'D') return std::unexpected("the signature uses an unknown algorithm");
  if (std::memcmp(raw->data() + 2, key->id.data(), kKeyIdBytes) != 0) {
    return std::unexpected("the package was signed by another key");
  }
  const unsigned char* signature = raw->data() + 2 + kKeyIdBytes;

  // An unkeyed BLAKE2b digest of crypto_generichash_BYTES_MAX (64) bytes, which is what the
  // signature covers instead of the raw package.
  std::array<unsigned char, crypto_generichash_BYTES_MAX> digest{};
  crypto_generichash(digest.data(), digest.size(), package.data(), package.size(), nullptr, 0);
  if (crypto_sign_verify_detached(signature, digest.data(), digest.size(), key->key.data()) != 0) {
    return std::unexpected("the package does not match its signature");
  }

  // The trusted comment is signed together with the signature, so it cannot be swapped.
  auto global = fromBase64(sigLines[3], nullptr, "the signature's comment signature");
  if (!global) return std::unexpected(global.error());
  if (global->size() != crypto_sign_BYTES)
    return std::unexpected("the signature's comment signature has the wrong length");
  // The signed message is the 64 signature bytes followed by the comment text after "trusted
  // comment: ".
  std::vector<unsigned char> signedComment(signature, signature + crypto_sign_BYTES);
  const auto comment = std::string_view(sigLines[2]).substr(kTrustedPrefix.size());
  signedComment.insert(signedComment.end(), comment.begin(), comment.end());
  if (crypto_sign_verify_detached(global->data(), signedComment.data(), signedComment.size(), key->key.data()) != 0) {
    return std::unexpected("the signature's trusted comment does not verify");
  }
  return {};
}

}  // namespace vantu::shell
