/*
 * Tests the host bridge: the operation table must match the list in the file
 * VANTU_BRIDGE_OPERATIONS names, malformed or unknown calls are refused, and session and library
 * calls behave as expected with a fake Libraries. Each test builds a BridgeContext holding only
 * the collaborators it needs, with nulls for the rest, drives it through dispatchBridgeCall, and
 * compares the JSON reply text or the error text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <vector>

#include "app/bridge.h"
#include "temp_dir.h"

namespace vantu::shell {
namespace {

// The file holds a JSON array of operation names; parse throws if the file is missing or
// malformed, which fails the test.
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
  // Empty text, a non-object, a numeric op and an object with no op all lack a string op and give
  // the same message.
  for (const char* text : {"", "[]", R"({"op": 3})", R"({"url": "x"})"}) {
    EXPECT_EQ(dispatchBridgeCall(context, text), std::unexpected(std::string("a host call names its op"))) << text;
  }
  EXPECT_EQ(dispatchBridgeCall(context, R"({"op": "emit", "event": "checkRequest"})"),
            std::unexpected(std::string("unknown host call emit")));
  // open with no url must fail; the message is not checked.
  EXPECT_FALSE(dispatchBridgeCall(context, R"({"op": "open"})"));
}

// The own library, or a service the app was given at launch (hasLocal false).
class FakeLibraries final : public Libraries {
 public:
  explicit FakeLibraries(bool hasLocal) : hasLocal_(hasLocal) {}
  bool hasLocal() const override { return hasLocal_; }
  bool showingLocal() const override { return hasLocal_; }
  // Counts the tokens handed out, so a test can tell whether a session was given and how many
  // times; the first token ends in 1.
  std::expected<std::string, std::string> ownerSession() override {
    return "owner-token-" + std::to_string(++sessions);
  }
  // Records every library it is asked to connect to and then refuses, so tests see exactly which
  // calls passed validation.
  std::expected<LibraryRuntime, std::string> connect(const RemoteLibrary& library) override {
    connected.push_back(library);
    return std::unexpected("not in this test");
  }
  std::expected<LibraryRuntime, std::string> useLocal() override { return std::unexpected("not in this test"); }

  int sessions = 0;
  std::vector<RemoteLibrary> connected;

 private:
  bool hasLocal_;
};

// Sign-out sets the flag; opening the local library then hands out the first owner token and
// clears the flag.
TEST(Bridge, SignOutStopsTheOwnerHandOverUntilTheLocalLibraryIsOpened) {
  testing::TempDir dir;
  const SignedOutFlag flag(dir.path() / ".signed-out");
  FakeLibraries libraries(true);
  BridgeContext context{.app = nullptr, .signedOut = &flag, .libraries = &libraries, .updater = nullptr};
  // Replies are JSON text: a bare boolean, an object, null, and a quoted token string.
  EXPECT_EQ(dispatchBridgeCall(context, R"({"op": "session.hasLocalLibrary"})"), "true");
  EXPECT_EQ(dispatchBridgeCall(context, R"({"op": "library.state"})"), R"({"local":true,"switchable":true})");
  EXPECT_EQ(dispatchBridgeCall(context, R"({"op": "session.signedOut"})"), "null");
  EXPECT_TRUE(flag.isSet());
  EXPECT_EQ(dispatchBridgeCall(context, R"({"op": "session.openLocalLibrary"})"), R"("owner-token-1")");
  EXPECT_FALSE(flag.isSet());
}

TEST(Bridge, OnAGivenServiceThereIsNoOwnLibraryToSwitchTo) {
  testing::TempDir dir;
  const SignedOutFlag flag(dir.path() / ".signed-out");
  // The flag starts set and must stay set: with no own library, every switch to local and every
  // connect is refused.
  ASSERT_TRUE(flag.set());
  FakeLibraries libraries(false);
  BridgeContext context{.app = nullptr, .signedOut = &flag, .libraries = &libraries, .updater = nullptr};
  EXPECT_EQ(dispatchBridgeCall(context, R"({"op": "session.hasLocalLibrary"})"), "false");
  EXPECT_EQ(dispatchBridgeCall(context, R"({"op": "library.state"})"), R"({"local":false,"switchable":false})");
  for (const char* call :
       {R"({"op": "session.openLocalLibrary"})", R"({"op": "library.useLocal"})",
        R"({"op": "library.connect", "serviceOrigin": "http://a:1", "socketOrigin": "http://a:2"})"}) {
    EXPECT_FALSE(dispatchBridgeCall(context, call)) << call;
  }
  EXPECT_TRUE(flag.isSet());
  // Zero sessions and no recorded connects show the refusals happened before the libraries were
  // asked.
  EXPECT_EQ(libraries.sessions, 0);
  EXPECT_TRUE(libraries.connected.empty());
}

// The page hands over the addresses the interface will send its session to: only bare origins pass.
TEST(Bridge, ConnectsOnlyToBareOrigins) {
  FakeLibraries libraries(true);
  BridgeContext context{.app = nullptr, .signedOut = nullptr, .libraries = &libraries, .updater = nullptr};
  // Cases: both origins missing, socketOrigin missing, a non-http scheme, an origin with a path,
  // and a file: socket origin.
  for (const char* call : {
           R"j({"op": "library.connect"})j",
           R"j({"op": "library.connect", "serviceOrigin": "http://a:1"})j",
           R"j({"op": "library.connect", "serviceOrigin": "javascript:alert(1)", "socketOrigin": "http://a:2"})j",
           R"j({"op": "library.connect", "serviceOrigin": "http://a:1/c/api", "socketOrigin": "http://a:2"})j",
           R"j({"op": "library.connect", "serviceOrigin": "http://a:1", "socketOrigin": "file:///tmp"})j",
       }) {
    EXPECT_FALSE(dispatchBridgeCall(context, call)) << call;
  }
  EXPECT_TRUE(libraries.connected.empty());
  // A well-formed call reaches the libraries (whose refusal comes back as the reply).
  EXPECT_EQ(dispatchBridgeCall(
                context, R"({"op": "library.connect", "serviceOrigin": "http://a:1", "socketOrigin": "http://a:2"})"),
            std::unexpected(std::string("not in this test")));
  // Only the well-formed call reached connect, with the service origin first and the socket origin
  // second.
  EXPECT_EQ(libraries.connected, (std::vector<RemoteLibrary>{{"http://a:1", "http://a:2"}}));
}

}  // namespace
}  // namespace vantu::shell
