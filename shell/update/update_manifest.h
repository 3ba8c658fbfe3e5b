#pragma once
#include <expected>
#include <string>
#include <string_view>

namespace vantu::shell {

// What an update manifest offers for one target.
struct UpdateOffer {
  std::string version;
  std::string date;       // RFC 3339, or empty
  std::string notes;      // release notes, or empty
  std::string url;        // the update package
  std::string signature;  // base64 of the package's detached signature file
};

// Reads a manifest: `version` (or its alias `name`), optional `notes` and `pub_date`, and either
// `platforms` keyed by target or a top-level `url` and `signature` for a single target.
[[nodiscard]] std::expected<UpdateOffer, std::string> parseUpdateManifest(std::string_view text,
                                                                          std::string_view target);

// Compares two semantic versions: negative, zero or positive like strcmp. A text that is not a
// semantic version is an error.
[[nodiscard]] std::expected<int, std::string> compareVersions(std::string_view a, std::string_view b);

}  // namespace vantu::shell
