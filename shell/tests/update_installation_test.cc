/*
 * Tests the self-update layout, in which an installation root holds
 * versions/<version>/bin/vantu-desktop and a relative current link to the active version folder.
 * findInstallation recognises that layout from a program path. unpackVersion extracts a ZIP beside
 * the running version, and switchToVersion repoints current, after which an update-pending marker
 * sits in the root. confirmStarted, rollBack and superviseUpdate then decide whether the new
 * version stays or goes. The fixture builds a 0.2.4 installation whose program touches old-started
 * in the root, so a restart of the old version can be seen.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <fstream>
#include <thread>
#include <utility>
#include <vector>

#include "temp_dir.h"
#include "update/installation.h"

namespace vantu::shell {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// mode follows the Unix st_mode layout, file type bits included: 0100644 is a regular file
// readable by all, 040755 a directory, 0120777 a symbolic link.
struct Entry {
  std::string name;
  std::string content;
  mode_t mode = 0100644;
};

// A ZIP archive in memory, as a release's update package.
std::vector<unsigned char> makeZip(const std::vector<Entry>& entries) {
  zip_error_t error;
  // The buffer source starts empty; zip_source_keep adds a reference so it outlives zip_close,
  // which writes the finished archive into it.
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  for (const auto& e : entries) {
    auto* data = zip_source_buffer(archive, e.content.data(), e.content.size(), 0);
    auto index = zip_file_add(archive, e.name.c_str(), data, ZIP_FL_OVERWRITE);
    // ZIP keeps Unix mode bits in the upper 16 bits of the external attributes, hence the shift;
    // this is how executable bits and links reach the installer.
    zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                     static_cast<zip_uint32_t>(e.mode) << 16);
  }
  zip_close(archive);
  // After closing, the source is reopened, sized by seeking to the end, and read from offset 0 to
  // copy the archive's bytes out.
  zip_source_open(buffer);
  zip_source_seek(buffer, 0, SEEK_END);
  std::vector<unsigned char> bytes(static_cast<size_t>(zip_source_tell(buffer)));
  zip_source_seek(buffer, 0, SEEK_SET);
  zip_source_read(buffer, bytes.data(), bytes.size());
  zip_source_close(buffer);
  zip_source_free(buffer);
  return bytes;
}

void writeProgram(const fs::path& path, const std::string& script) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "#!/bin/sh\n" << script << "\n";
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

class UpdateInstallation : public ::testing::Test {
 protected:
  void SetUp() override {
    root = dir.path() / "app";
    writeProgram(root / "versions" / "0.2.4" / "bin" / "vantu-desktop",
                 "touch \"$(dirname \"$0\")/../../../old-started\"");
    // The link target is relative, and current() reads back this relative form rather than an
    // absolute path.
    fs::create_directory_symlink("versions/0.2.4", root / "current");
    // value() throws if the layout is not recognised, which fails every test in the fixture at
    // set-up.
    installation = findInstallation(root / "versions" / "0.2.4" / "bin" / "vantu-desktop").value();
  }

  fs::path current() const { return fs::read_symlink(root / "current"); }

  testing::TempDir dir;
  fs::path root;
  Installation installation;
};

TEST_F(UpdateInstallation, FindsOnlyVersionedInstallations) {
  EXPECT_EQ(installation.root, root);
  EXPECT_EQ(installation.version, "0.2.4");
  // launcher goes through the current link, not the version folder, so it starts whichever version
  // is active.
  EXPECT_EQ(installation.launcher(), root / "current" / "bin" / "vantu-desktop");
  EXPECT_FALSE(findInstallation("/usr/bin/vantu-desktop"));
  EXPECT_FALSE(findInstallation(dir.path() / "build" / "shell" / "vantu-desktop"));
  // The same folders without a current link beside versions are not recognised.
  EXPECT_FALSE(findInstallation(dir.path() / "versions" / "0.2.4" / "bin" / "vantu-desktop"));  // no current link
  EXPECT_NE(notSelfUpdatingReason("/usr/bin/vantu-desktop").find("package manager"), std::string::npos);
}

TEST_F(UpdateInstallation, UnpacksAPackageBesideTheRunningVersion) {
  // Explicit modes let the test check that the program keeps its executable bit and that the file
  // with the default 0100644 mode gets none.
  auto zip = makeZip({{"bin/", "", 040755}, {"bin/vantu-desktop", "new program", 0100755}, {"share/notes.txt", "hi"}});
  ASSERT_TRUE(unpackVersion(installation, "0.3.0", zip));
  const auto program = root / "versions" / "0.3.0" / "bin" / "vantu-desktop";
  ASSERT_TRUE(fs::exists(program));
  EXPECT_NE(fs::status(program).permissions() & fs::perms::owner_exec, fs::perms::none);
  EXPECT_EQ(fs::status(root / "versions" / "0.3.0" / "share" / "notes.txt").permissions() & fs::perms::owner_exec,
            fs::perms::none);
  EXPECT_EQ(current(), "versions/0.2.4");  // unpacking alone switches nothing
}

TEST_F(UpdateInstallation, RefusesPackagesThatWouldEscapeOrLack) {
  struct Case {
    const char* name;
    std::vector<unsigned char> zip;
    const char* version;
    const char* error;
  };
  const Case cases[] = {
      {"an entry climbing out", makeZip({{"bin/vantu-desktop", "x", 0100755}, {"../../evil", "x"}}), "0.3.0",
       "outside its folder"},
      {"an absolute entry", makeZip({{"bin/vantu-desktop", "x", 0100755}, {"/tmp/evil", "x"}}), "0.3.0",
       "outside its folder"},
      {"a link", makeZip({{"bin/vantu-desktop", "/bin/sh", 0120777}}), "0.3.0", "holds a link"},
      {"no program", makeZip({{"README", "x"}}), "0.3.0", "has no bin/vantu-desktop"},
      {"not a ZIP", {'n', 'o', 'p', 'e'}, "0.3.0", "not a ZIP archive"},
      {"a version that is a path", makeZip({{"bin/vantu-desktop", "x", 0100755}}), "../0.3.0", "not a folder name"},
      {"the running version", makeZip({{"bin/vantu-desktop", "x", 0100755}}), "0.2.4", "running version"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto unpacked = unpackVersion(installation, c.version, c.zip);
    ASSERT_FALSE(unpacked);
    EXPECT_NE(unpacked.error().find(c.error), std::string::npos) << unpacked.error();
    std::vector<fs::path> left;
    for (const auto& e : fs::directory_iterator(root / "versions")) left.push_back(e.path().filename());
    // The listing must hold exactly 0.2.4, so a refused package leaves no partial version folder
    // behind.
    EXPECT_EQ(left, std::vector<fs::path>{"0.2.4"});  // nothing half-unpacked
  }
  EXPECT_FALSE(fs::exists(dir.path() / "evil"));
}

TEST_F(UpdateInstallation, KeepsTheOldVersionUntilTheNewOneStarted) {
  ASSERT_TRUE(unpackVersion(installation, "0.3.0", makeZip({{"bin/vantu-desktop", "x", 0100755}})));
  ASSERT_TRUE(switchToVersion(installation, "0.3.0"));
  EXPECT_EQ(current(), "versions/0.3.0");
  confirmStarted(installation);  // the old version started by hand confirms nothing
  EXPECT_TRUE(fs::exists(root / "update-pending"));

  // Confirming as the new version removes the marker and deletes the previous version's folder,
  // after which rollBack has no version to return to.
  confirmStarted(Installation{root, "0.3.0"});
  EXPECT_FALSE(fs::exists(root / "update-pending"));
  EXPECT_FALSE(fs::exists(root / "versions" / "0.2.4"));
  EXPECT_FALSE(rollBack(root));  // nothing to go back to once confirmed
}

TEST_F(UpdateInstallation, GoesBackWhenTheNewVersionDoesNotStart) {
  struct Case {
    const char* name;
    const char* newProgram;
    int exitCode;
    const char* currentAfter;
  };
  // In the first case the new program exits with 3 without touching update-pending, so
  // superviseUpdate returns 1, restores current to 0.2.4, removes 0.3.0 and starts the old program
  // again. In the second case the program removes the marker itself, which counts as a confirmed
  // start and gives 0.
  const Case cases[] = {
      {"the new version fails at once", "exit 3", 1, "versions/0.2.4"},
      {"the new version confirms its start", "rm \"$(dirname \"$0\")/../../../update-pending\"", 0, "versions/0.3.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(root / "old-started");
    // The program is written to disk only to get its full script text with the shebang line, which
    // then goes into the package as bin/vantu-desktop.
    writeProgram(root / "stage" / "vantu-desktop", c.newProgram);
    std::ifstream in(root / "stage" / "vantu-desktop");
    std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(unpackVersion(installation, "0.3.0", makeZip({{"bin/vantu-desktop", script, 0100755}})));
    ASSERT_TRUE(switchToVersion(installation, "0.3.0"));

    EXPECT_EQ(superviseUpdate(root, 0, 10s), c.exitCode);
    EXPECT_EQ(current(), c.currentAfter);
    EXPECT_FALSE(fs::exists(root / "update-pending"));
    if (c.exitCode != 0) {
      EXPECT_FALSE(fs::exists(root / "versions" / "0.3.0"));
      // The old version is started again in its place.
      for (int i = 0; i < 100 && !fs::exists(root / "old-started"); ++i) std::this_thread::sleep_for(20ms);
      EXPECT_TRUE(fs::exists(root / "old-started"));
    }
    // Back to the starting point for the next case.
    if (current() != "versions/0.2.4") {
      fs::remove(root / "current");
      fs::create_directory_symlink("versions/0.2.4", root / "current");
      fs::remove_all(root / "versions" / "0.3.0");
    }
  }
}

}  // namespace
}  // namespace vantu::shell
