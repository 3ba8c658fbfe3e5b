#include <gtest/gtest.h>

#include <fstream>

#include "app/library_choice.h"
#include "temp_dir.h"

namespace vantu::shell {
namespace {

TEST(LibraryChoice, RemembersTheConnectedServiceUntilTheOwnLibraryIsChosen) {
  testing::TempDir dir;
  const auto file = dir.path() / "config" / "library-origin";
  const RemoteLibrary remote{"https://library.example.com", "https://library.example.com:8443"};
  EXPECT_FALSE(LibraryChoice(file).remote());
  ASSERT_TRUE(LibraryChoice(file).connect(remote));
  // A later start reads the same choice.
  EXPECT_EQ(LibraryChoice(file).remote(), remote);
  ASSERT_TRUE(LibraryChoice(file).useLocal());
  EXPECT_FALSE(LibraryChoice(file).remote());
  EXPECT_TRUE(LibraryChoice(file).useLocal());  // nothing to forget is not a failure
}

// What another program or a damaged disk leaves there never becomes an address the page talks to.
TEST(LibraryChoice, IgnoresAFileThatIsNotAChoice) {
  testing::TempDir dir;
  const auto file = dir.path() / "library-origin";
  for (const char* text : {
           "",
           "http://127.0.0.1:4100",
           R"j({"serviceOrigin": "http://127.0.0.1:4100"})j",
           R"j({"serviceOrigin": "javascript:alert(1)", "socketOrigin": "http://127.0.0.1:4101"})j",
           R"j({"serviceOrigin": "http://127.0.0.1:4100/c/api", "socketOrigin": "http://127.0.0.1:4101"})j",
           R"j({"serviceOrigin": 4100, "socketOrigin": "http://127.0.0.1:4101"})j",
       }) {
    std::ofstream(file, std::ios::trunc) << text;
    EXPECT_FALSE(LibraryChoice(file).remote()) << text;
  }
}

}  // namespace
}  // namespace vantu::shell
