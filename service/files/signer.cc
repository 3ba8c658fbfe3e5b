/*
 * Keeps the HMAC-SHA256 signing key and the Base64 helpers its output uses. create loads the key
 * file, or makes a new random key and writes it once, so every later sign and verify uses one key
 * that survives a restart. verify recomputes sign's output and compares it in constant time.
 * Base64 goes both ways through libsodium, with trailing padding stripped before decoding.
 */
#include "files/signer.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace vantu::files {

std::expected<Signer, std::string> Signer::create(const std::filesystem::path& keyFile) {
  std::ifstream in(keyFile, std::ios::binary);
  if (in) {
    std::string key((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Any length other than the HMAC key size (32 bytes) counts as damage, so an empty file is
    // refused rather than replaced.
    if (key.size() != crypto_auth_hmacsha256_KEYBYTES) return std::unexpected("the signing key file is damaged");
    return Signer(std::move(key));
  }
  std::string key(crypto_auth_hmacsha256_KEYBYTES, '\0');
  crypto_auth_hmacsha256_keygen(reinterpret_cast<unsigned char*>(key.data()));
  // O_EXCL keeps this from overwriting a file that exists but could not be opened for reading;
  // mode 0600 limits the key to its owning user.
  const int fd = ::open(keyFile.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return std::unexpected("the signing key file cannot be created");
  const bool written = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
  // The key is flushed to disk before it is used, so tokens it signs still verify after a crash
  // and restart.
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  if (!written || !synced) return std::unexpected("the signing key file cannot be written");
  return Signer(std::move(key));
}

std::string Signer::sign(std::string_view message) const {
  unsigned char mac[crypto_auth_hmacsha256_BYTES];
  crypto_auth_hmacsha256(mac, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                         reinterpret_cast<const unsigned char*>(key_.data()));
  return base64Url(std::string_view(reinterpret_cast<const char*>(mac), sizeof mac));
}

bool Signer::verify(std::string_view message, std::string_view signature) const {
  // The length check comes first because sodium_memcmp compares equal lengths only; 32 MAC bytes
  // in unpadded Base64 always give 43 characters.
  const std::string expected = sign(message);
  return expected.size() == signature.size() && sodium_memcmp(expected.data(), signature.data(), expected.size()) == 0;
}

namespace {

std::string encode(std::string_view bytes, int variant) {
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), variant), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    variant);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

}  // namespace

std::string base64(std::string_view bytes) { return encode(bytes, sodium_base64_VARIANT_ORIGINAL); }

std::string base64Url(std::string_view bytes) { return encode(bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING); }

std::expected<std::string, std::string> fromBase64(std::string_view text, bool urlSafe) {
  // Padding is accepted either way: encoders differ on it.
  while (text.ends_with('=')) text.remove_suffix(1);
  const int variant = urlSafe ? sodium_base64_VARIANT_URLSAFE_NO_PADDING : sodium_base64_VARIANT_ORIGINAL_NO_PADDING;
  std::string out(text.size() * 3 / 4 + 1, '\0');
  std::size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                        &length, nullptr, variant) != 0) {
    return std::unexpected("not Base64");
  }
  out.resize(length);
  return out;
}

}  // namespace vantu::files
