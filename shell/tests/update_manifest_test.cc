/*
 * Checks parseUpdateManifest and compareVersions. A manifest names its version under version or
 * name, may carry notes and a publication date, and gives a URL and signature. These sit either in
 * a platforms map keyed by target or at the top level for a single target. Broken manifests must
 * fail with an error naming the problem, and versions order by semantic-version rules, with a
 * leading v allowed.
 */
#include <gtest/gtest.h>

#include <string>

#include "update/update_manifest.h"

namespace vantu::shell {
namespace {

// Only the platforms entry under this key is read; other targets in the map are ignored.
constexpr const char* kTarget = "linux-x86_64";

TEST(UpdateManifest, ReadsEachForm) {
  struct Case {
    const char* name;
    const char* manifest;
    std::string version, date, notes, url;
  };
  // Each expected date equals the manifest's pub_date text, so a valid date passes through
  // unchanged, fractional seconds and a non-UTC offset included.
  const Case cases[] = {
      {"platforms",
       R"({"version":"0.3.0","notes":"Faster","pub_date":"2026-12-01T10:00:00Z",
           "platforms":{"linux-x86_64":{"url":"https://u/p.zip","signature":"c2ln"},
                        "windows-x86_64":{"url":"https://u/w.zip","signature":"eA=="}}})",
       "0.3.0", "2026-12-01T10:00:00Z", "Faster", "https://u/p.zip"},
      {"alias name, single target, offset date", R"({"name":"v1.0.0","pub_date":"2026-12-01T10:00:00.5+08:00",
           "url":"https://u/one.zip","signature":"c2ln"})",
       "v1.0.0", "2026-12-01T10:00:00.5+08:00", "", "https://u/one.zip"},
      {"no date, no notes", R"({"version":"0.2.5","url":"https://u/x.zip","signature":"c2ln"})", "0.2.5", "", "",
       "https://u/x.zip"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto offer = parseUpdateManifest(c.manifest, kTarget);
    ASSERT_TRUE(offer) << offer.error();
    EXPECT_EQ(offer->version, c.version);
    EXPECT_EQ(offer->date, c.date);
    EXPECT_EQ(offer->notes, c.notes);
    EXPECT_EQ(offer->url, c.url);
    // Every case carries the same signature text, so it is read alike from the platforms map and
    // from the top level.
    EXPECT_EQ(offer->signature, "c2ln");
  }
}

TEST(UpdateManifest, RefusesBrokenManifests) {
  struct Case {
    const char* manifest;
    const char* error;
  };
  // With neither version nor name the error names `name`. Too few parts (0.3) and a leading zero
  // (01.2.3) are refused, and so is a date with month 13, not only free text. A platforms map
  // without this target and a manifest with no URL at all give the same target error.
  const Case cases[] = {
      {"not json", "not a JSON object"},
      {R"(["0.3.0"])", "not a JSON object"},
      {R"({"url":"https://u","signature":"s"})", "no text `name`"},
      {R"({"version":"0.3","url":"https://u","signature":"s"})", "not a semantic version: 0.3"},
      {R"({"version":"01.2.3","url":"https://u","signature":"s"})", "not a semantic version"},
      {R"({"version":"0.3.0","pub_date":"yesterday","url":"https://u","signature":"s"})",
       "invalid value for `pub_date`: yesterday"},
      {R"({"version":"0.3.0","pub_date":"2026-13-01T00:00:00Z","url":"https://u","signature":"s"})",
       "invalid value for `pub_date`: 2026-13-01T00:00:00Z"},
      {R"({"version":"0.3.0","platforms":{"windows-x86_64":{"url":"https://u","signature":"s"}}})",
       "no entry for target linux-x86_64"},
      {R"({"version":"0.3.0"})", "no entry for target linux-x86_64"},
      {R"({"version":"0.3.0","platforms":{"linux-x86_64":{"url":"https://u"}}})", "no text `signature`"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.manifest);
    auto offer = parseUpdateManifest(c.manifest, kTarget);
    ASSERT_FALSE(offer);
    EXPECT_NE(offer.error().find(c.error), std::string::npos) << offer.error();
  }
}

TEST(UpdateManifest, OrdersSemanticVersions) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  };
  // Numeric parts compare as numbers (0.10.0 > 0.9.9), and a pre-release sorts before its release.
  // When the shared identifiers are equal, more identifiers win. Alphanumeric identifiers rank
  // above numeric ones, numeric identifiers compare as numbers (beta.11 > beta.2), and build
  // metadata after + is ignored.
  const Case cases[] = {
      {"0.2.4", "0.2.4", 0},
      {"0.2.5", "0.2.4", 1},
      {"0.2.3", "0.2.4", -1},
      {"0.10.0", "0.9.9", 1},
      {"1.0.0", "0.99.99", 1},
      {"v0.2.5", "0.2.4", 1},
      {"1.0.0-alpha", "1.0.0", -1},
      {"1.0.0-alpha.1", "1.0.0-alpha", 1},
      {"1.0.0-alpha.beta", "1.0.0-alpha.1", 1},
      {"1.0.0-beta.11", "1.0.0-beta.2", 1},
      {"1.0.0-rc.1", "1.0.0-beta.11", 1},
      {"1.0.0+build.5", "1.0.0", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    auto order = compareVersions(c.a, c.b);
    ASSERT_TRUE(order) << order.error();
    EXPECT_EQ(*order, c.order);
  }
  // A two-part version or a word is an error rather than being ordered.
  EXPECT_FALSE(compareVersions("0.2", "0.2.4"));
  EXPECT_FALSE(compareVersions("0.2.4", "latest"));
}

}  // namespace
}  // namespace vantu::shell
