// Password verifiers, session tokens, verification codes and sealed API keys.
#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <optional>
#include <semaphore>
#include <string>
#include <string_view>

#include "vantu/service.h"

namespace vantu::auth {

// Lower-case hex MD5 of the UTF-8 bytes: the form in which passwords travel.
[[nodiscard]] std::string md5Hex(std::string_view text);
[[nodiscard]] bool isDigest(std::string_view text);

// How many Argon2id runs may hold their memory (64 MiB each at interactive cost)
// at once, and how long a request waits for a turn before it is answered "busy".
struct HashingLimits {
  std::ptrdiff_t concurrent = 2;
  std::chrono::milliseconds queueTimeout{5000};
};

enum class PasswordCheck { Match, Mismatch, Busy };

class PasswordHasher {
 public:
  explicit PasswordHasher(PasswordCost cost, HashingLimits limits = {});
  // Argon2id verifier of a password digest (never of the typed password);
  // nullopt when no turn came within the queue time-out.
  [[nodiscard]] std::optional<std::string> verifier(std::string_view digest);
  // An empty verifier (unknown account, or one without a password) is checked
  // against a stand-in of the same cost, so the answer takes as long as a real one.
  [[nodiscard]] PasswordCheck verify(std::string_view verifier, std::string_view digest);

 private:
  PasswordCost cost_;
  std::chrono::milliseconds queueTimeout_;
  std::counting_semaphore<64> turns_;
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
