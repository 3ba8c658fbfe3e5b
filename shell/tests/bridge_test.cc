#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "app/bridge.h"
#include "temp_dir.h"

namespace vantu::shell {
namespace {

std::set<std::string> listed_operations() {
  std::ifstream in(VANTU_BRIDGE_OPERATIONS);
  auto list = nlohmann::json::parse(in);
  return list.get<std::set<std::string>>();
}

TEST(Bridge, AnswersExactlyTheListedOperations) {
  std::set<std::string> answered;
  for (const auto& [name, operation] : bridge_operations()) answered.insert(name);
  EXPECT_EQ(answered, listed_operations());
}

TEST(Bridge, RefusesMalformedAndUnknownCalls) {
  BridgeContext context;
  for (const char* text : {"", "[]", R"({"op": 3})", R"({"url": "x"})"}) {
    EXPECT_EQ(dispatch_bridge_call(context, text), std::unexpected(std::string("a host call names its op"))) << text;
  }
  EXPECT_EQ(dispatch_bridge_call(context, R"({"op": "emit", "event": "checkRequest"})"),
            std::unexpected(std::string("unknown host call emit")));
  EXPECT_FALSE(dispatch_bridge_call(context, R"({"op": "open"})"));
}

TEST(Bridge, SignOutStopsTheOwnerHandOverUntilTheLocalLibraryIsOpened) {
  testing::TempDir dir;
  const SignedOutFlag flag(dir.path() / ".signed-out");
  int sessions = 0;
  BridgeContext context{.app = nullptr, .signed_out = &flag, .owner_session = [&sessions] {
                          return std::expected<std::string, std::string>("owner-token-" + std::to_string(++sessions));
                        }};
  EXPECT_EQ(dispatch_bridge_call(context, R"({"op": "session.hasLocalLibrary"})"), "true");
  EXPECT_EQ(dispatch_bridge_call(context, R"({"op": "session.signedOut"})"), "null");
  EXPECT_TRUE(flag.is_set());
  EXPECT_EQ(dispatch_bridge_call(context, R"({"op": "session.openLocalLibrary"})"), R"("owner-token-1")");
  EXPECT_FALSE(flag.is_set());
}

TEST(Bridge, WithoutAnEmbeddedLibraryThereIsNoOwnerSession) {
  testing::TempDir dir;
  const SignedOutFlag flag(dir.path() / ".signed-out");
  ASSERT_TRUE(flag.set());
  BridgeContext context{.app = nullptr, .signed_out = &flag, .owner_session = {}};
  EXPECT_EQ(dispatch_bridge_call(context, R"({"op": "session.hasLocalLibrary"})"), "false");
  EXPECT_FALSE(dispatch_bridge_call(context, R"({"op": "session.openLocalLibrary"})"));
  EXPECT_TRUE(flag.is_set());
}

}  // namespace
}  // namespace vantu::shell
