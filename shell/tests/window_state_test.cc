/*
 * Checks WindowStateCache, which keeps a WindowState per window name and saves and loads the whole
 * map as a JSON object keyed by name. A round trip must reproduce every field and create missing
 * parent folders. A file that cannot be read or parsed, or whose entry is incomplete or
 * zero-sized, yields no state, while one bad entry leaves the others usable. save reports failure
 * when its path cannot be created.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "temp_dir.h"
#include "window/window_state.h"

namespace vantu::shell {
namespace {

// A non-zero size and position and a mix of true and false flags let a lost or reset field show up
// in the comparison.
constexpr WindowState kMoved{.width = 1300,
                             .height = 900,
                             .x = 2000,
                             .y = 40,
                             .maximized = true,
                             .visible = true,
                             .decorated = false,
                             .fullscreen = false};

TEST(WindowState, SurvivesARoundTripIntoAMissingFolder) {
  testing::TempDir dir;
  auto file = dir.path() / "config" / "pro.vantu.desktop" / ".window-state";
  WindowStateCache cache;
  cache.put("main", kMoved);
  ASSERT_TRUE(cache.save(file));
  EXPECT_EQ(WindowStateCache::load(file).get("main"), kMoved);
}

TEST(WindowState, UnusableFilesGiveNoState) {
  testing::TempDir dir;
  struct Case {
    const char* name;
    const char* content;  // nullptr: no file at all
  } cases[] = {
      {"missing", nullptr},
      {"empty", ""},
      {"garbage", "\x01\x02not json"},
      {"truncated", R"({"main": {"width": 1300, "height": 9)"},
      {"array", "[1, 2]"},
      {"wrong types", R"({"main": {"width": "wide", "height": 900, "x": 0, "y": 0, "maximized": false,
                           "visible": true, "decorated": false, "fullscreen": false}})"},
      {"field missing", R"({"main": {"width": 1300, "height": 900}})"},
      {"zero size", R"({"main": {"width": 0, "height": 0, "x": 0, "y": 0, "maximized": false,
                         "visible": true, "decorated": false, "fullscreen": false}})"},
  };
  for (const auto& c : cases) {
    auto file = dir.path() / c.name;
    if (c.content) std::ofstream(file) << c.content;
    // Each case uses its own file name in the same folder, so the missing case really has no file.
    EXPECT_FALSE(WindowStateCache::load(file).get("main")) << c.name;
  }
}

TEST(WindowState, KeepsOtherWindowsWhenOneEntryIsBad) {
  testing::TempDir dir;
  auto file = dir.path() / ".window-state";
  std::ofstream(file) << R"({"pop": 7, "main": {"width": 1300, "height": 900, "x": 2000, "y": 40,
      "maximized": true, "visible": true, "decorated": false, "fullscreen": false}})";
  // The entry pop holds a number instead of an object, yet main is still read.
  EXPECT_EQ(WindowStateCache::load(file).get("main"), kMoved);
}

TEST(WindowState, SaveReportsAnUnwritablePlace) {
  testing::TempDir dir;
  std::ofstream(dir.path() / "file") << "x";
  WindowStateCache cache;
  cache.put("main", kMoved);
  // The parent path is a regular file, so no folder can be made there and save must return false.
  EXPECT_FALSE(cache.save(dir.path() / "file" / ".window-state"));
}

}  // namespace
}  // namespace vantu::shell
