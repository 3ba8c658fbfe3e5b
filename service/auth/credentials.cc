/*
 * Wraps libsodium and OpenSSL for account secrets: MD5 hex digests of passwords, and Argon2id
 * verifiers made and checked under a counting semaphore that bounds concurrent hashing. It also
 * draws random tokens and four-digit codes, with BLAKE2b hashes for storing them. A secretbox
 * Sealer reads its key file, or creates it once, and lays sealed values out as nonce followed by
 * MAC and ciphertext.
 */
#include "auth/credentials.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include <openssl/evp.h>
#include <sodium.h>

namespace vantu::auth {
namespace {

std::string toHex(const unsigned char* bytes, std::size_t size) {
  // sodium_bin2hex writes a terminating NUL, hence the extra byte. Example: a 16-byte MD5 needs 33
  // bytes, trimmed to 32 hex digits by pop_back.
  std::string hex(size * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, size);
  hex.pop_back();
  return hex;
}

}  // namespace

bool initialiseCrypto() { return sodium_init() >= 0; }

std::string md5Hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
  return toHex(digest, size);
}

bool isDigest(std::string_view text) {
  // Accepts exactly the shape md5Hex produces: 32 lower-case hex digits. Upper-case digits fail.
  return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

PasswordHasher::PasswordHasher(PasswordCost cost, HashingLimits limits)
    : cost_(cost), queueTimeout_(limits.queueTimeout), turns_(limits.concurrent) {}

std::optional<std::string> PasswordHasher::verifier(std::string_view digest) {
  // A turn of the semaphore caps how many Argon2id runs hold memory at once. It is released before
  // the throw below, so a failed hash never keeps a turn.
  if (!turns_.try_acquire_for(queueTimeout_)) return std::nullopt;
  const bool minimum = cost_ == PasswordCost::Minimum;
  char out[crypto_pwhash_STRBYTES];
  const int result = crypto_pwhash_str_alg(
      out, digest.data(), digest.size(), minimum ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
      minimum ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13);
  turns_.release();
  if (result != 0) throw std::runtime_error("out of memory while hashing a password");
  return std::string(out);
}

PasswordCheck PasswordHasher::verify(std::string_view verifier, std::string_view digest) {
  // Verifiers of random digests at each cost: nothing verifies against them.
  constexpr const char* kStandInInteractive =
      "$argon2id$v=19$m=65536,t=2,p=1$Eonbck2RAhFsSDIKWrcK9g$i4oX+C7viFvZGllCjuipFP9iI/qhlGZJvVyqOym6jCU";
  constexpr const char* kStandInMinimum =
      "$argon2id$v=19$m=8,t=1,p=1$ang92ml4xA5awzg1W7YW2Q$Yqjx9Ub3M9RAa04OSfUk9sNW4/7niVhYdqFXYchVpUY";
  const bool standIn = verifier.empty();
  const std::string stored =
      standIn ? (cost_ == PasswordCost::Minimum ? kStandInMinimum : kStandInInteractive) : std::string(verifier);
  // No turn within the queue time-out answers Busy without hashing.
  if (!turns_.try_acquire_for(queueTimeout_)) return PasswordCheck::Busy;
  const bool matches = crypto_pwhash_str_verify(stored.c_str(), digest.data(), digest.size()) == 0;
  turns_.release();
  return matches && !standIn ? PasswordCheck::Match : PasswordCheck::Mismatch;
}

std::string newToken() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  return toHex(bytes, sizeof bytes);
}

std::string secretHash(std::string_view secret) {
  // Holds crypto_generichash_BYTES (32) raw bytes, not hex, so the string may contain zero bytes.
  std::string hash(crypto_generichash_BYTES, '\0');
  crypto_generichash(reinterpret_cast<unsigned char*>(hash.data()), hash.size(),
                     reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), nullptr, 0);
  return hash;
}

std::string newCode() {
  // Uniform over 0 to 9999. %04u pads with zeros, so 42 becomes "0042"; the 8-byte buffer holds
  // four digits and the NUL.
  const auto value = randombytes_uniform(10000);
  char text[8];
  std::snprintf(text, sizeof text, "%04u", value);
  return text;
}

std::expected<Sealer, SealError> Sealer::create(const std::filesystem::path& keyFile) {
  std::ifstream in(keyFile, std::ios::binary);
  if (in) {
    std::string key((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An existing key file of any other size is refused rather than replaced, so values sealed
    // under it are not orphaned.
    if (key.size() != crypto_secretbox_KEYBYTES) return std::unexpected(SealError::KeyUnusable);
    return Sealer(std::move(key));
  }
  std::string key(crypto_secretbox_KEYBYTES, '\0');
  randombytes_buf(key.data(), key.size());
  // O_EXCL makes creation fail if the file appeared after the read, or exists but could not be
  // read. Such a file is never overwritten.
  const int fd = ::open(keyFile.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return std::unexpected(SealError::KeyUnusable);
  const bool written = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
  ::close(fd);
  if (!written) return std::unexpected(SealError::KeyUnusable);
  return Sealer(std::move(key));
}

std::string Sealer::seal(std::string_view plain) const {
  // Layout: a 24-byte nonce, a 16-byte MAC, then the ciphertext. Example: a 10-byte value seals to
  // 50 bytes.
  std::string out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
  auto* nonce = reinterpret_cast<unsigned char*>(out.data());
  // A fresh random nonce per call keeps nonces from repeating under the one key.
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.data()),
                        plain.size(), nonce, reinterpret_cast<const unsigned char*>(key_.data()));
  return out;
}

std::expected<std::string, SealError> Sealer::open(std::string_view sealed) const {
  // Under 40 bytes there is no room for nonce and MAC.
  if (sealed.size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
    return std::unexpected(SealError::Corrupt);
  }
  const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.data());
  std::string plain(sealed.size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
  // Decrypts everything after the nonce. A wrong key or altered bytes fail authentication and give
  // Corrupt.
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
                                 sealed.size() - crypto_secretbox_NONCEBYTES, nonce,
                                 reinterpret_cast<const unsigned char*>(key_.data())) != 0) {
    return std::unexpected(SealError::Corrupt);
  }
  return plain;
}

}  // namespace vantu::auth
