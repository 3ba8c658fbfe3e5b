// Password verifiers, session tokens, verification codes and sealed API keys.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "vantu/service.h"

namespace vantu::auth {

// Lower-case hex MD5 of the UTF-8 bytes: the form in which passwords travel.
[[nodiscard]] std::string md5Hex(std::string_view text);
[[nodiscard]] bool isDigest(std::string_view text);

class PasswordHasher {
 public:
  explicit PasswordHasher(PasswordCost cost) : cost_(cost) {}
  // Argon2id verifier of a password digest (never of the typed password).
  [[nodiscard]] std::string verifier(std::string_view digest) const;
  [[nodiscard]] bool verify(std::string_view verifier, std::string_view digest) const;

 private:
  PasswordCost cost_;
};

// 256 random bits as 64 hex digits.
[[nodiscard]] std::string newToken();
// What is stored in place of a token or code: BLAKE2b-256, raw bytes.
[[nodiscard]] std::string secretHash(std::string_view secret);
// Four decimal digits, uniformly drawn.
[[nodiscard]] std::string newCode();

enum class SealError { KeyUnusable, Corrupt };

// Encrypts values that must be shown again later (the API key) with a key kept
// in the data directory (file mode 0600).
class Sealer {
 public:
  [[nodiscard]] static std::expected<Sealer, SealError> create(const std::filesystem::path& keyFile);
  [[nodiscard]] std::string seal(std::string_view plain) const;
  [[nodiscard]] std::expected<std::string, SealError> open(std::string_view sealed) const;

 private:
  explicit Sealer(std::string key) : key_(std::move(key)) {}
  std::string key_;
};

// Must run once before any of the above; safe to call repeatedly.
[[nodiscard]] bool initialiseCrypto();

}  // namespace vantu::auth
