#pragma once

namespace vantu::shell {

// What differs between builds of the same code: the version and the update settings. Each
// executable compiles its own build_info.cc (the update tests build a newer version this way).
struct BuildInfo {
  const char* version;            // the application version, a semantic version
  const char* updateManifestUrl;  // where the update manifest is served
  const char* updatePublicKey;    // base64 of the minisign public-key text; empty: no updates
  const char* updateTarget;       // this platform's key in the manifest, e.g. "linux-x86_64"
};

[[nodiscard]] const BuildInfo& buildInfo();

}  // namespace vantu::shell
