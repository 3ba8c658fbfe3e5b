#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "app/bridge.h"
#include "temp_dir.h"

namespace vantu::shell {
namespace {

std::set<std::string> listedOperations() {
  std::ifstream in(VANTU_BRIDGE_OPERATIONS);
  auto list = nlohmann::json::parse(in);
  return list.get<std::set<std::string>>();
}

TEST(Bridge, AnswersExactlyTheListedOperations) {
  std::set<std::string> answered;
  for (const auto& [name, operation] : bridgeOperations()) answered.insert(name);
  EXPECT_EQ(answered, listedOperations());
}

TEST(Bridge, RefusesMalformedAndUnknownCalls) {
  BridgeContext context;
  for (const char* text : {"", "[]", R"({"op": 3})", R"({"url": "x"})"}) {
    EXPECT_EQ(dispatchBridgeCall(context, text), std::unexpected(std::string("a host call names its op"))) << text;
  }
  EXPECT_EQ(dispatchBridgeCall(context, R"({"op": "emit", "event": "checkRequest"})"),
            std::unexpected(std::string("unknown host call emit")));
  EXPECT_FALSE(dispatchBridgeCall(context, R"({"op": "open"})"));
}

TEST(Bridge, SignOutStopsTheOwnerHandOverUntilTheLocalLibraryIsOpened) {
  testing::TempDir dir;
  const SignedOutFlag flag(dir.path() / ".signed-out");
  int sessions = 0;
  BridgeContext context{
      .app = nullptr,
      .signedOut = &flag,
      .ownerSession =
          [&sessions] { return std::expected<std::string, std::string>("owner-token-" + std::to_string(++sessions)); },
      .updater = nullptr};
  EXPECT_EQ(dispatchBridgeCall(context, R"({"op": "session.hasLocalLibrary"})"), "true");
  EXPECT_EQ(dispatchBridgeCall(context, R"({"op": "session.signedOut"})"), "null");
  EXPECT_TRUE(flag.isSet());
  EXPECT_EQ(dispatchBridgeCall(context, R"({"op": "session.openLocalLibrary"})"), R"("owner-token-1")");
  EXPECT_FALSE(flag.isSet());
}

TEST(Bridge, WithoutAnEmbeddedLibraryThereIsNoOwnerSession) {
  testing::TempDir dir;
  const SignedOutFlag flag(dir.path() / ".signed-out");
  ASSERT_TRUE(flag.set());
  BridgeContext context{.app = nullptr, .signedOut = &flag, .ownerSession = {}, .updater = nullptr};
  EXPECT_EQ(dispatchBridgeCall(context, R"({"op": "session.hasLocalLibrary"})"), "false");
  EXPECT_FALSE(dispatchBridgeCall(context, R"({"op": "session.openLocalLibrary"})"));
  EXPECT_TRUE(flag.isSet());
}

}  // namespace
}  // namespace vantu::shell
