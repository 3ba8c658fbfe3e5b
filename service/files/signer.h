// HMAC-SHA256 with a key kept in the data directory (file mode 0600): signs the
// upload tokens and presigned addresses the service hands out and later checks.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace vantu::files {

class Signer {
 public:
  [[nodiscard]] static std::expected<Signer, std::string> create(const std::filesystem::path& keyFile);
  // URL-safe Base64 (no padding) of the MAC.
  [[nodiscard]] std::string sign(std::string_view message) const;
  // Constant-time check of a sign() result.
  [[nodiscard]] bool verify(std::string_view message, std::string_view signature) const;

 private:
  explicit Signer(std::string key) : key_(std::move(key)) {}
  std::string key_;
};

// Base64 with padding, URL-safe Base64 without, and the reverse of either (nullopt-like empty
// expected on bad input).
[[nodiscard]] std::string base64(std::string_view bytes);
[[nodiscard]] std::string base64Url(std::string_view bytes);
[[nodiscard]] std::expected<std::string, std::string> fromBase64(std::string_view text, bool urlSafe);

}  // namespace vantu::files
