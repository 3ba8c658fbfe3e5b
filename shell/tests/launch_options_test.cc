/*
 * Checks parseLaunchOptions on argument lists and an optional origin from the environment. Flags
 * set their fields, the first non-flag argument becomes the link, and an unknown flag is an error.
 * A service origin from either source must be a bare http or https origin.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/launch_options.h"

namespace vantu::shell {
namespace {

// argv points into the by-value args vector, so the pointers stay valid only for this call; the
// list holds the arguments alone, with no program name before them.
std::expected<LaunchOptions, std::string> parse(std::vector<std::string> args, const char* env = nullptr) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return parseLaunchOptions(argv, env);
}

TEST(LaunchOptions, ReadsTheLinkAndFlags) {
  auto none = parse({});
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->link);
  EXPECT_FALSE(none->automation);

  // WebKitWebDriver puts --automation before the arguments of its browser options.
  auto driven = parse({"--automation", "vantu://unishare?name=x", "second"});
  ASSERT_TRUE(driven);
  EXPECT_TRUE(driven->automation);
  EXPECT_EQ(driven->link, "vantu://unishare?name=x");

  auto dev = parse({"--dev"});
  ASSERT_TRUE(dev);
  EXPECT_TRUE(dev->devServer);

  // A near miss of a known flag is an error rather than a link.
  EXPECT_FALSE(parse({"--automaton"}));
}

TEST(LaunchOptions, AcceptsOnlyABareServiceOrigin) {
  struct Case {
    std::string origin;
    bool ok;
  } cases[] = {
      {"http://127.0.0.1:4100", true},        {"https://library.example.com", true}, {"http://[::1]:8080", true},
      {"http://127.0.0.1:4100/c/api", false}, {"javascript:alert(1)", false},        {"file:///etc", false},
      {"http://host\"onload", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse({"--service-origin=" + c.origin}).has_value(), c.ok) << c.origin;
    EXPECT_EQ(parse({}, c.origin.c_str()).has_value(), c.ok) << c.origin;
  }
  // The flag wins over the environment.
  EXPECT_EQ(parse({"--service-origin=http://127.0.0.1:2"}, "http://127.0.0.1:1")->serviceOrigin, "http://127.0.0.1:2");
}

}  // namespace
}  // namespace vantu::shell
