#include <gtest/gtest.h>

#include "app/signed_out_flag.h"
#include "temp_dir.h"

namespace vantu::shell {
namespace {

TEST(SignedOutFlag, IsRememberedAcrossInstancesUntilCleared) {
  testing::TempDir dir;
  const auto file = dir.path() / "config" / ".signed-out";
  EXPECT_FALSE(SignedOutFlag(file).isSet());
  ASSERT_TRUE(SignedOutFlag(file).set());
  // A later start reads the same file.
  EXPECT_TRUE(SignedOutFlag(file).isSet());
  ASSERT_TRUE(SignedOutFlag(file).clear());
  EXPECT_FALSE(SignedOutFlag(file).isSet());
  EXPECT_TRUE(SignedOutFlag(file).clear());  // clearing twice is fine
}

}  // namespace
}  // namespace vantu::shell
