/*
 * Exercises the single-instance channel, a Unix-domain stream socket named after the channel id.
 * claim takes the channel, startListening hands each received text to a callback, and
 * forwardToRunningInstance sends a text from a later launch. The fixture points XDG_RUNTIME_DIR at
 * a temporary folder so the socket lands there. Its mutex, condition variable and received vector
 * let a test wait for texts the callback may deliver from another thread.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/single_instance.h"
#include "temp_dir.h"

namespace vantu::shell {
namespace {

using namespace std::chrono_literals;
constexpr const char* kId = "pro.vantu.test";

// Points the channel at a private runtime folder for the test's life.
class SingleInstance : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1); }
  void TearDown() override { ::unsetenv("XDG_RUNTIME_DIR"); }

  // Starts listening and collects what arrives.
  std::unique_ptr<InstanceChannel> listen() {
    auto channel = InstanceChannel::claim(kId);
    EXPECT_TRUE(channel);
    (*channel)->startListening([this](std::string text) {
      // The lock keeps waitFor from reading received while it grows, and notify_all wakes that
      // waiter to recheck its count.
      std::lock_guard lock(mutex);
      received.push_back(std::move(text));
      arrived.notify_all();
    });
    return std::move(*channel);
  }

  std::vector<std::string> waitFor(std::size_t count) {
    std::unique_lock lock(mutex);
    // Waits at most five seconds; on timeout it returns whatever arrived, so a missing text shows
    // up as a failed comparison rather than a hang.
    arrived.wait_for(lock, 5s, [&] { return received.size() >= count; });
    return received;
  }

  testing::TempDir dir;
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<std::string> received;
};

TEST_F(SingleInstance, FirstLaunchFindsNoInstanceAndSecondClaimIsRefused) {
  EXPECT_EQ(forwardToRunningInstance(kId, "x").error(), InstanceError::NoRunningInstance);
  auto first = InstanceChannel::claim(kId);
  ASSERT_TRUE(first);
  EXPECT_EQ(InstanceChannel::claim(kId).error(), InstanceError::ChannelBusy);
}

TEST_F(SingleInstance, LaunchDuringStartUpIsDeliveredOnceListening) {
  auto first = InstanceChannel::claim(kId);
  ASSERT_TRUE(first);
  // A text forwarded after the claim but before startListening is still delivered once listening
  // begins, so a launch racing the first instance's start-up is not lost.
  ASSERT_TRUE(forwardToRunningInstance(kId, "early"));
  (*first)->startListening([this](std::string text) {
    std::lock_guard lock(mutex);
    received.push_back(std::move(text));
    arrived.notify_all();
  });
  EXPECT_EQ(waitFor(1), std::vector<std::string>{"early"});
}

TEST_F(SingleInstance, DeliversEachLaunchText) {
  auto channel = listen();
  // An 8 KiB line and an empty text cover both ends of message length, and the exact-order
  // comparison requires texts sent one after another to arrive in that order.
  const std::string longLine(8 * 1024, 'q');
  const std::vector<std::string> texts = {"", "vantu://unishare?name=a%20b'c", longLine};
  for (const auto& text : texts) ASSERT_TRUE(forwardToRunningInstance(kId, text));
  EXPECT_EQ(waitFor(texts.size()), texts);
}

TEST_F(SingleInstance, TwoLaunchesAtOnceBothArrive) {
  auto channel = listen();
  std::thread a([] { EXPECT_TRUE(forwardToRunningInstance(kId, "vantu://a?name=1")); });
  std::thread b([] { EXPECT_TRUE(forwardToRunningInstance(kId, "vantu://b?name=2")); });
  a.join();
  b.join();
  auto got = waitFor(2);
  // The two threads race, so arrival order is not fixed; sorting makes the comparison independent
  // of it.
  std::ranges::sort(got);
  EXPECT_EQ(got, (std::vector<std::string>{"vantu://a?name=1", "vantu://b?name=2"}));
}

TEST_F(SingleInstance, TextWithoutNewlineKeepsItsLastCharacter) {
  auto channel = listen();
  // Writes the text straight to the socket with no newline and then closes it, so the listener
  // must take end of stream as the end of the last text.
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{.sun_family = AF_UNIX, .sun_path = {}};
  std::string path = (dir.path() / kId).string();
  std::copy(path.begin(), path.end(), addr.sun_path);
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::write(fd, "vantu://x?name=abc", 18), 18);
  ::close(fd);
  EXPECT_EQ(waitFor(1), std::vector<std::string>{"vantu://x?name=abc"});
}

TEST_F(SingleInstance, StaleSocketFromACrashIsReplaced) {
  { auto crashed = InstanceChannel::claim(kId); }  // released, as when its process died
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);      // leave a socket file nobody listens on
  sockaddr_un addr{.sun_family = AF_UNIX, .sun_path = {}};
  std::string path = (dir.path() / kId).string();
  std::copy(path.begin(), path.end(), addr.sun_path);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ::close(fd);

  // A socket file with no listener counts as no running instance, and the next claim replaces it
  // instead of reporting ChannelBusy.
  EXPECT_EQ(forwardToRunningInstance(kId, "x").error(), InstanceError::NoRunningInstance);
  auto channel = listen();
  ASSERT_TRUE(forwardToRunningInstance(kId, "after"));
  EXPECT_EQ(waitFor(1), std::vector<std::string>{"after"});
}

TEST_F(SingleInstance, WithoutRuntimeFolderUsesAPrivateTempFolder) {
  ::unsetenv("XDG_RUNTIME_DIR");
  ::setenv("TMPDIR", dir.path().c_str(), 1);
  auto channel = listen();
  ASSERT_TRUE(forwardToRunningInstance(kId, "fallback"));
  EXPECT_EQ(waitFor(1), std::vector<std::string>{"fallback"});
  // With only TMPDIR set, the socket sits in a folder named from the channel id, a dash and the
  // user id, so each user gets a separate folder; the socket keeps the id as its name.
  EXPECT_TRUE(std::filesystem::exists(dir.path() / (std::string(kId) + "-" + std::to_string(::getuid())) / kId));
  ::unsetenv("TMPDIR");
}

}  // namespace
}  // namespace vantu::shell
