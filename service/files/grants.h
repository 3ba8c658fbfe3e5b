// Upload grants: what one signed token or presigned address allows (one user,
// one storage key, one bucket, until a deadline), and the fresh keys they name.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "files/signer.h"

namespace vantu::files {

enum class Bucket { Private, Public };
[[nodiscard]] std::string_view bucketName(Bucket bucket);
[[nodiscard]] std::optional<Bucket> parseBucket(std::string_view name);

// Long enough for a large resumable upload on a slow line; every call checks it.
inline constexpr std::int64_t kGrantLifetimeS = 3600;

struct UploadGrant {
  std::int64_t userId = 0;
  std::string key;
  Bucket bucket = Bucket::Private;
  int kind = 0;               // the upload kind the client asked for
  std::int64_t deadline = 0;  // seconds since the epoch
};

enum class GrantError { Malformed, BadSignature, Expired };

// "vantu:<signature>:<policy>", the policy being URL-safe Base64 of JSON with
// `scope` "<bucket>:<key>" (the shape the upload SDK reads), `deadline`, `uid`, `kind`.
[[nodiscard]] std::string issueUploadToken(const Signer& signer, const UploadGrant& grant);
[[nodiscard]] std::expected<UploadGrant, GrantError> readUploadToken(const Signer& signer, std::string_view token,
                                                                     std::int64_t nowS);

// Query string of a presigned PUT for grant.key (private bucket), bound to the content type.
[[nodiscard]] std::string presignPut(const Signer& signer, const UploadGrant& grant, std::string_view contentType);
struct PresignedQuery {
  std::string expires, contentType, uid, kind, signature;
};
[[nodiscard]] std::expected<UploadGrant, GrantError> readPresignedPut(const Signer& signer, std::string_view key,
                                                                      const PresignedQuery& query, std::int64_t nowS);

// A private file read without a session (a frame or image request that carries none):
// "expires=<s>&signature=<mac>" for one key, short-lived.
inline constexpr std::int64_t kReadLifetimeS = 600;
[[nodiscard]] std::string presignGet(const Signer& signer, std::string_view key, std::int64_t deadline);
[[nodiscard]] bool presignedGetAllows(const Signer& signer, std::string_view key, std::string_view expires,
                                      std::string_view signature, std::int64_t nowS);

// 128 random bits in hex plus the file name's extension (lower-cased, when it is short and plain).
[[nodiscard]] std::string newStorageKey(std::string_view fileName);
// The extension newStorageKey would keep, without the dot; empty when none.
[[nodiscard]] std::string plainExtension(std::string_view fileName);

}  // namespace vantu::files
