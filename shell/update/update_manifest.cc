/*
 * Reads a JSON update manifest into an UpdateOffer and orders semantic versions. parseVersion
 * validates a version with one regex and splits it into three numbers plus pre-release
 * identifiers. compareVersions compares the numbers first, then the identifier lists.
 * parseUpdateManifest checks the version and date, then picks either the entry under `platforms`
 * for the target or the manifest itself, and reads `url` and `signature` from it.
 */
#include "update/update_manifest.h"

#include <charconv>
#include <regex>
#include <vector>

#include <nlohmann/json.hpp>

namespace vantu::shell {
namespace {

struct SemanticVersion {
  unsigned long long major = 0, minor = 0, patch = 0;
  std::vector<std::string> prerelease;  // dot-separated identifiers; empty for a release
};

std::expected<SemanticVersion, std::string> parseVersion(std::string_view text) {
  // A leading "v" is common in release tags; build metadata after "+" does not take part in order.
  static const std::regex kPattern(
      R"(v?(0|[1-9]\d*)\.(0|[1-9]\d*)\.(0|[1-9]\d*)(?:-((?:0|[1-9]\d*|\d*[A-Za-z-][0-9A-Za-z-]*)(?:\.(?:0|[1-9]\d*|\d*[A-Za-z-][0-9A-Za-z-]*))*))?(?:\+[0-9A-Za-z-]+(?:\.[0-9A-Za-z-]+)*)?)");
  std::match_results<std::string_view::const_iterator> m;
  if (!std::regex_match(text.begin(), text.end(), m, kPattern)) {
    return std::unexpected("not a semantic version: " + std::string(text));
  }
  SemanticVersion version;
  // from_chars fails when a number exceeds unsigned long long, so "99999999999999999999.0.0" is
  // reported as too large instead of wrapping.
  auto number = [&](int group, unsigned long long& out) {
    const auto digits = m[group].str();
    return std::from_chars(digits.data(), digits.data() + digits.size(), out).ec == std::errc();
  };
  if (!number(1, version.major) || !number(2, version.minor) || !number(3, version.patch)) {
    return std::unexpected("version number too large: " + std::string(text));
  }
  // Group 4 is the pre-release part, split on dots: "rc.1" gives {"rc", "1"}. The regex allows no
  // empty identifiers.
  if (m[4].matched) {
    const auto pre = m[4].str();
    size_t start = 0;
    for (size_t dot; (dot = pre.find('.', start)) != std::string::npos; start = dot + 1) {
      version.prerelease.push_back(pre.substr(start, dot - start));
    }
    version.prerelease.push_back(pre.substr(start));
  }
  return version;
}

bool isNumeric(const std::string& s) { return s.find_first_not_of("0123456789") == std::string::npos; }

// Precedence of pre-release identifiers: numbers by value and below words, words in ASCII order.
int compareIdentifiers(const std::string& a, const std::string& b) {
  const bool numA = isNumeric(a), numB = isNumeric(b);
  if (numA && numB) {
    // The regex forbids leading zeros in numeric identifiers, so a longer one is larger ("10"
    // above "9"). Equal lengths compare digit by digit.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
  }
  if (numA != numB) return numA ? -1 : 1;
  return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
}

bool isRfc3339(const std::string& text) {
  static const std::regex kPattern(
      R"(\d{4}-(0[1-9]|1[0-2])-(0[1-9]|[12]\d|3[01])[Tt ]([01]\d|2[0-3]):[0-5]\d:([0-5]\d|60)(\.\d+)?([Zz]|[+-]([01]\d|2[0-3]):[0-5]\d))");
  return std::regex_match(text, kPattern);
}

// Fails both when the key is missing and when its value is not a string.
std::expected<std::string, std::string> textField(const nlohmann::json& object, const char* name) {
  auto found = object.find(name);
  if (found == object.end() || !found->is_string()) {
    return std::unexpected(std::string("the manifest has no text `") + name + "`");
  }
  return found->get<std::string>();
}

}  // namespace

std::expected<int, std::string> compareVersions(std::string_view a, std::string_view b) {
  auto left = parseVersion(a);
  if (!left) return std::unexpected(left.error());
  auto right = parseVersion(b);
  if (!right) return std::unexpected(right.error());
  for (auto [x, y] : {std::pair{left->major, right->major}, {left->minor, right->minor}, {left->patch, right->patch}}) {
    if (x != y) return x < y ? -1 : 1;
  }
  // A release ranks above its pre-releases.
  const auto& pa = left->prerelease;
  const auto& pb = right->prerelease;
  // A release ranks above any of its pre-releases: "1.0.0" against "1.0.0-rc.1" gives 1.
  if (pa.empty() || pb.empty()) return pa.empty() == pb.empty() ? 0 : pa.empty() ? 1 : -1;
  for (size_t i = 0; i < std::min(pa.size(), pb.size()); ++i) {
    if (int c = compareIdentifiers(pa[i], pb[i]); c != 0) return c;
  }
  // When all shared identifiers are equal, the shorter list ranks lower: "1.0.0-alpha" is below
  // "1.0.0-alpha.1".
  return pa.size() == pb.size() ? 0 : pa.size() < pb.size() ? -1 : 1;
}

std::expected<UpdateOffer, std::string> parseUpdateManifest(std::string_view text, std::string_view target) {
  // With exceptions off, malformed text yields a discarded value, which is not an object.
  auto manifest = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!manifest.is_object()) return std::unexpected("the update manifest is not a JSON object");

  UpdateOffer offer;
  // "version" wins when both keys are present.
  auto version = textField(manifest, manifest.contains("version") ? "version" : "name");
  if (!version) return std::unexpected(version.error());
  // The text is only validated here. offer.version keeps it as written, including a leading "v" or
  // build metadata.
  if (auto valid = parseVersion(*version); !valid) return std::unexpected(valid.error());
  offer.version = *version;
  if (manifest.contains("notes") && manifest["notes"].is_string()) offer.notes = manifest["notes"].get<std::string>();
  if (manifest.contains("pub_date") && !manifest["pub_date"].is_null()) {
    // A non-string date is turned back into JSON text, such as "20240101" for a number, which
    // never matches the pattern and so is refused.
    const auto date =
        manifest["pub_date"].is_string() ? manifest["pub_date"].get<std::string>() : manifest["pub_date"].dump();
    if (!isRfc3339(date)) return std::unexpected("invalid value for `pub_date`: " + date);
    offer.date = date;
  }

  // Without `platforms`, the manifest itself is the entry for the target.
  const nlohmann::json* entry = &manifest;
  if (manifest.contains("platforms")) {
    const auto& platforms = manifest["platforms"];
    auto found = platforms.is_object() ? platforms.find(target) : platforms.end();
    // `platforms` that is not an object, has no key for the target, or holds a non-object there
    // gives the same error.
    if (!platforms.is_object() || found == platforms.end() || !found->is_object()) {
      return std::unexpected("the update manifest has no entry for target " + std::string(target));
    }
    entry = &*found;
  } else if (!manifest.contains("url")) {
    return std::unexpected("the update manifest has no entry for target " + std::string(target));
  }
  auto url = textField(*entry, "url");
  if (!url) return std::unexpected(url.error());
  auto signature = textField(*entry, "signature");
  if (!signature) return std::unexpected(signature.error());
  offer.url = *url;
  offer.signature = *signature;
  return offer;
}

}  // namespace vantu::shell
