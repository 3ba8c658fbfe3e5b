/*
 * Issues and checks signed upload and download grants. An upload token is the access name, a
 * signature and a padded base64url JSON policy holding bucket, key, deadline, user id and kind. A
 * presigned PUT or GET is a query string whose signature covers a newline-joined message of its
 * fields. Each reader verifies the signature before using the fields, then refuses a deadline
 * already past.
 */
#include "files/grants.h"
#include "http/url_text.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace vantu::files {
namespace {

constexpr std::string_view kAccessName = "vantu";

// Accepts only a whole decimal integer: "12a" and an empty string both give nullopt.
std::optional<std::int64_t> number(std::string_view text) {
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string presignedMessage(std::string_view key, std::string_view contentType, std::string_view expires,
                             std::string_view uid, std::string_view kind) {
  // Each field ends with a newline: "PUT\n", then key, content type, expires, uid and kind, one
  // per line. Signing and checking must build it in this same order.
  std::string message = "PUT\n";
  for (auto part : {key, contentType, expires, uid, kind}) message.append(part).append("\n");
  return message;
}

std::string getMessage(std::string_view key, std::string_view expires) {
  return "GET\n" + std::string(key) + "\n" + std::string(expires) + "\n";
}

}  // namespace

std::string_view bucketName(Bucket bucket) { return bucket == Bucket::Private ? "private" : "public"; }

std::optional<Bucket> parseBucket(std::string_view name) {
  if (name == "private") return Bucket::Private;
  if (name == "public") return Bucket::Public;
  return std::nullopt;
}

std::string issueUploadToken(const Signer& signer, const UploadGrant& grant) {
  const nlohmann::json policy = {{"scope", std::string(bucketName(grant.bucket)) + ":" + grant.key},
                                 {"deadline", grant.deadline},
                                 {"uid", grant.userId},
                                 {"kind", grant.kind}};
  // Padded: the upload SDK's decoder needs it.
  std::string encoded = base64Url(policy.dump());
  // Pads to a multiple of four: 10 encoded characters get two '=', while 12 get none. The
  // signature covers the padded text.
  encoded.append((4 - encoded.size() % 4) % 4, '=');
  return std::string(kAccessName) + ":" + signer.sign(encoded) + ":" + encoded;
}

std::expected<UploadGrant, GrantError> readUploadToken(const Signer& signer, std::string_view token,
                                                       std::int64_t nowS) {
  const auto first = token.find(':');
  // The second colon is searched only after the first, so the signature is the text between them
  // and the rest is the encoded policy.
  const auto second = token.find(':', first == std::string_view::npos ? first : first + 1);
  if (first == std::string_view::npos || second == std::string_view::npos || token.substr(0, first) != kAccessName) {
    return std::unexpected(GrantError::Malformed);
  }
  const auto signature = token.substr(first + 1, second - first - 1);
  const auto encoded = token.substr(second + 1);
  // The signature is checked before decoding, so unsigned text never reaches the base64 and JSON
  // parsers.
  if (!signer.verify(encoded, signature)) return std::unexpected(GrantError::BadSignature);
  auto text = fromBase64(encoded, true);
  if (!text) return std::unexpected(GrantError::Malformed);
  const auto policy = nlohmann::json::parse(*text, nullptr, false);
  if (!policy.is_object() || !policy.value("scope", nlohmann::json()).is_string() ||
      !policy.value("deadline", nlohmann::json()).is_number_integer() ||
      !policy.value("uid", nlohmann::json()).is_number_integer() ||
      !policy.value("kind", nlohmann::json()).is_number_integer()) {
    return std::unexpected(GrantError::Malformed);
  }
  const std::string scope = policy["scope"];
  // Split at the first colon, so the key may contain colons: "private:a:b" gives bucket private
  // and key "a:b".
  const auto colon = scope.find(':');
  auto bucket = parseBucket(std::string_view(scope).substr(0, colon));
  if (colon == std::string::npos || !bucket) return std::unexpected(GrantError::Malformed);
  UploadGrant grant{policy["uid"], scope.substr(colon + 1), *bucket, policy["kind"], policy["deadline"]};
  // A deadline equal to nowS is still valid.
  if (grant.deadline < nowS) return std::unexpected(GrantError::Expired);
  return grant;
}

std::string presignPut(const Signer& signer, const UploadGrant& grant, std::string_view contentType) {
  const std::string expires = std::to_string(grant.deadline);
  const std::string uid = std::to_string(grant.userId);
  const std::string kind = std::to_string(grant.kind);
  const std::string signature = signer.sign(presignedMessage(grant.key, contentType, expires, uid, kind));
  // The content type is percent-encoded only in the query; the signed message uses it unencoded.
  return "expires=" + expires + "&contentType=" + http::encodeQueryParam(std::string(contentType)) + "&uid=" + uid +
         "&kind=" + kind + "&signature=" + signature;
}

std::expected<UploadGrant, GrantError> readPresignedPut(const Signer& signer, std::string_view key,
                                                        const PresignedQuery& query, std::int64_t nowS) {
  // The key and all query fields are signed together, so a change to any of them fails here before
  // numbers are parsed.
  if (!signer.verify(presignedMessage(key, query.contentType, query.expires, query.uid, query.kind), query.signature)) {
    return std::unexpected(GrantError::BadSignature);
  }
  auto expires = number(query.expires);
  auto uid = number(query.uid);
  auto kind = number(query.kind);
  if (!expires || !uid || !kind) return std::unexpected(GrantError::Malformed);
  if (*expires < nowS) return std::unexpected(GrantError::Expired);
  // A presigned PUT always grants the private bucket.
  return UploadGrant{*uid, std::string(key), Bucket::Private, static_cast<int>(*kind), *expires};
}

std::string presignGet(const Signer& signer, std::string_view key, std::int64_t deadline) {
  const std::string expires = std::to_string(deadline);
  return "expires=" + expires + "&signature=" + signer.sign(getMessage(key, expires));
}

bool presignedGetAllows(const Signer& signer, std::string_view key, std::string_view expires,
                        std::string_view signature, std::int64_t nowS) {
  const auto deadline = number(expires);
  // The message uses expires as sent, so the signature binds its exact text; a past or non-numeric
  // deadline fails before the signature is checked.
  return deadline && *deadline >= nowS && signer.verify(getMessage(key, expires), signature);
}

std::string plainExtension(std::string_view fileName) {
  const auto dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return "";
  std::string extension(fileName.substr(dot + 1));
  // An extension counts only if it is 1 to 10 letters or digits: "Photo.JPG" gives "jpg" and
  // "a.tar.gz" gives "gz", while "name." and "x.we-b" give none.
  const bool plain = !extension.empty() && extension.size() <= 10 &&
                     std::ranges::all_of(extension, [](unsigned char c) { return std::isalnum(c) != 0; });
  if (!plain) return "";
  std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
  return extension;
}

std::string newStorageKey(std::string_view fileName) {
  unsigned char random[16];
  randombytes_buf(random, sizeof random);
  char hex[sizeof random * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, random, sizeof random);
  const std::string extension = plainExtension(fileName);
  // 16 random bytes make a 32-character hex name, followed by ".jpg", for example, when the file
  // name has a plain extension.
  return extension.empty() ? std::string(hex) : std::string(hex) + "." + extension;
}

}  // namespace vantu::files
