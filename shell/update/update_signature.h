#pragma once
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace vantu::shell {

// Checks `package` against a detached signature file in the minisign format, both given as the
// base64 of the file's text (the manifest's `signature` and the build's public key). Only
// prehashed Ed25519 signatures (BLAKE2b-512 of the package) made by that key are accepted, and
// the signed trusted comment must verify too. The error says why a package is refused.
[[nodiscard]] std::expected<void, std::string> verifyUpdateSignature(std::span<const unsigned char> package,
                                                                     std::string_view signatureBase64,
                                                                     std::string_view publicKeyBase64);

}  // namespace vantu::shell
