// Sign-up, sign-in by code and password, and password reset.
#include <SQLiteCpp/Database.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <latch>
#include <thread>

#include "auth/credentials.h"
#include "auth/sign_in_throttle.h"
#include "tests/harness.h"

namespace vantu::testing {
namespace {

using SignInTest = ServiceTest;

TEST_F(SignInTest, SignUpWithCode) {
  // The address is typed in mixed case, but codes and profile are filed under its lower-case form,
  // so lastCode is asked with that.
  const std::string email = "New.User@Example.org";
  const std::string stored = "new.user@example.org";
  ASSERT_EQ(post("/v2/register/code", {{"email", email}}).code(), 200);
  const std::string code = lastCode(stored);
  // wrong is picked so it can never equal the real code.
  const std::string wrong = code == "0000" ? "1111" : "0000";

  EXPECT_EQ(get("/code/valid", {{"type", "1"}, {"email", email}, {"code", wrong}}).code(), -3003);
  // Type 1 checks a sign-up code. A successful check does not spend it, as the registration below
  // still succeeds with the same code.
  EXPECT_EQ(get("/code/valid", {{"type", "1"}, {"email", email}, {"code", code}}).code(), 200);
  Fields form{{"email", email}, {"nickName", "Newt"}, {"password", "typed secret"}, {"code", wrong}};
  EXPECT_EQ(post("/v2/register", form).code(), -3003);
  form.find("code")->second = code;
  auto reply = post("/v2/register", form);
  ASSERT_EQ(reply.code(), 200) << reply.body;
  const std::string token = reply.data()["token"];
  // A fresh session token is 64 characters long.
  EXPECT_EQ(token.size(), 64u);

  auto info = get("/userInfo", {}, token).data();
  EXPECT_EQ(info["email"], stored);
  EXPECT_EQ(info["nickName"], "Newt");
  // userInfo reports password as "1" rather than any form of the stored password.
  EXPECT_EQ(info["password"], "1");
  EXPECT_TRUE(info["thirdAccounts"].is_array());

  // The code is spent, and the address is now taken.
  EXPECT_EQ(post("/v2/register", form).code(), -1009);
  // Once the address is registered, requesting a code and checking one both give -1009 as well.
  EXPECT_EQ(post("/v2/register/code", {{"email", stored}}).code(), -1009);
  EXPECT_EQ(get("/code/valid", {{"type", "1"}, {"email", stored}, {"code", code}}).code(), -1009);
  // The typed password was stored as the digest every other route sends.
  EXPECT_EQ(post("/v2/login", {{"userName", stored}, {"password", md5("typed secret")}}).code(), 200);
}

TEST_F(SignInTest, CodesWrittenToTheOutboxStayOutOfTheLog) {
  // The ring buffer holds up to 100 recent messages. It is attached to the default logger at info
  // level only around the one request.
  auto log = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(100);
  auto logger = spdlog::default_logger();
  const auto level = logger->level();
  logger->set_level(spdlog::level::info);
  logger->sinks().push_back(log);
  const int status = post("/v2/register/code", {{"email", "logged@example.org"}}).code();
  // The sink and level are restored before any ASSERT, so a failing assertion cannot leave the
  // logger altered for later tests.
  logger->sinks().pop_back();
  logger->set_level(level);
  ASSERT_EQ(status, 200);
  const std::string code = lastCode("logged@example.org");
  ASSERT_FALSE(code.empty());
  bool noted = false;
  // No captured line may contain the code, yet at least one must name the address.
  for (const auto& message : log->last_raw()) {
    const std::string line(message.payload.data(), message.payload.size());
    EXPECT_EQ(line.find(code), std::string::npos) << line;
    noted = noted || line.find("logged@example.org") != std::string::npos;
  }
  EXPECT_TRUE(noted) << "the log says which address got a code";
}

TEST_F(SignInTest, RegisterRefusesShortPasswordsAndBadAddresses) {
  // A five-character password, an address without @, and a missing address all give 400. The quick
  // sign-in route instead answers "@nobody" with -4030.
  EXPECT_EQ(post("/v2/register", {{"email", "a@b.org"}, {"password", "short"}, {"code", "1234"}}).code(), 400);
  EXPECT_EQ(post("/v2/register/code", {{"email", "not-an-address"}}).code(), 400);
  EXPECT_EQ(post("/v2/register/code", {}).code(), 400);
  EXPECT_EQ(post("/quickLogin/code", {{"email", "@nobody"}}).code(), -4030);
}

TEST_F(SignInTest, CodesAreSingleUseLimitedAndExpire) {
  const std::string email = "codes@example.org";
  ASSERT_EQ(post("/quickLogin/code", {{"email", email}}).code(), 200);
  // A second request within the minute is refused.
  EXPECT_EQ(post("/quickLogin/code", {{"email", email}}).code(), -2005);
  const std::string code = lastCode(email);
  const std::string wrong = code == "0000" ? "1111" : "0000";
  // A wrong code gives -1003; the right one works once, and reusing it gives -1003 again.
  EXPECT_EQ(post("/quickLogin", {{"email", email}, {"code", wrong}}).code(), -1003);
  EXPECT_EQ(post("/quickLogin", {{"email", email}, {"code", code}}).code(), 200);
  EXPECT_EQ(post("/quickLogin", {{"email", email}, {"code", code}}).code(), -1003);

  // Five wrong guesses kill a code, even if the sixth is right.
  const std::string other = "guesser@example.org";
  ASSERT_EQ(post("/quickLogin/code", {{"email", other}}).code(), 200);
  const std::string good = lastCode(other);
  const std::string bad = good == "0000" ? "1111" : "0000";
  for (int i = 0; i < 5; ++i) EXPECT_EQ(post("/quickLogin", {{"email", other}, {"code", bad}}).code(), -1003);
  EXPECT_EQ(post("/quickLogin", {{"email", other}, {"code", good}}).code(), -1003);

  // A code older than ten minutes no longer works.
  const std::string late = "late@example.org";
  ASSERT_EQ(post("/quickLogin/code", {{"email", late}}).code(), 200);
  {
    SQLite::Database db((dataDir_ / "library.sqlite3").string(), SQLite::OPEN_READWRITE);
    db.setBusyTimeout(5000);
    // Backdating this one address's code to expire_time 1 expires it without touching the other
    // codes.
    db.exec("UPDATE codes SET expire_time = 1 WHERE target = 'late@example.org'");
  }
  EXPECT_EQ(post("/quickLogin", {{"email", late}, {"code", lastCode(late)}}).code(), -1003);
}

TEST_F(SignInTest, PasswordSignInInBothFamilies) {
  // The account is created directly in the data directory at the lowest hashing cost, to keep the
  // test quick.
  ASSERT_TRUE(addUser(dataDir_, "pw@example.org", "right password", "Pat", PasswordCost::Minimum).has_value());
  const auto right = md5("right password");
  const auto wrong = md5("wrong password");
  struct Case {
    const char* path;
    std::string user;
    std::string password;
    int code;
  };
  // The v2 route fails with -2006 and the older one with -1001, for a wrong password and an
  // unknown address alike. The address is matched case-insensitively. Both routes expect the MD5
  // digest, and a typed password sent to /login gives 400.
  const Case cases[] = {
      {"/v2/login", "pw@example.org", right, 200},
      {"/v2/login", "PW@example.org", right, 200},
      {"/v2/login", "pw@example.org", wrong, -2006},
      {"/v2/login", "nobody@example.org", right, -2006},
      {"/login", "pw@example.org", right, 200},
      {"/login", "pw@example.org", wrong, -1001},
      {"/login", "nobody@example.org", right, -1001},
      {"/login", "pw@example.org", "right password", 400},  // typed, not the digest
      {"/login", "owner@example.org", right, -1001},        // account without a password
  };
  for (const auto& c : cases) {
    auto reply = post(c.path, {{"userName", c.user}, {"password", c.password}, {"autoLogin", "true"}});
    EXPECT_EQ(reply.code(), c.code) << c.path << " " << c.user;
    if (c.code == 200) {
      // A successful sign-in's token must open a session for the right account.
      EXPECT_EQ(get("/userInfo", {}, reply.data()["token"]).data()["nickName"], "Pat");
    }
  }
}

TEST_F(SignInTest, RepeatedFailuresLockTheAddressNotOthers) {
  ASSERT_TRUE(addUser(dataDir_, "guess@example.org", "right password", "", PasswordCost::Minimum).has_value());
  ASSERT_TRUE(addUser(dataDir_, "other@example.org", "right password", "", PasswordCost::Minimum).has_value());
  // Every attempt sends the MD5 digest of the given password, as the client would.
  const auto attempt = [this](const char* path, const char* user, const char* password) {
    return post(path, {{"userName", user}, {"password", md5(password)}});
  };
  // A success clears the count, so nine failures, a success and nine more stay under the limit.
  for (int i = 0; i < 9; ++i) ASSERT_EQ(attempt("/v2/login", "guess@example.org", "wrong").code(), -2006);
  ASSERT_EQ(attempt("/v2/login", "guess@example.org", "right password").code(), 200);
  // The mixed-case address on the older route still adds to the same count, which here reaches ten
  // after the success cleared it. The lock then covers both routes.
  for (int i = 0; i < 10; ++i) ASSERT_EQ(attempt("/login", "Guess@example.org", "wrong").code(), -1001);

  // Locked: even the right password is refused, with the route's own code.
  for (const char* path : {"/v2/login", "/login"}) {
    auto locked = attempt(path, "guess@example.org", "right password");
    EXPECT_EQ(locked.code(), std::string(path) == "/login" ? -1001 : -2006);
    EXPECT_NE(locked.body.value("message", "").find("Too many"), std::string::npos) << locked.body;
  }
  // Another account signed in from the same client is unaffected by the lock.
  EXPECT_EQ(attempt("/v2/login", "other@example.org", "right password").code(), 200);
  // Unknown addresses are counted alike, so a lock tells nothing about an account.
  for (int i = 0; i < 10; ++i) ASSERT_EQ(attempt("/v2/login", "ghost@example.org", "wrong").code(), -2006);
  EXPECT_NE(attempt("/v2/login", "ghost@example.org", "wrong").body.value("message", "").find("Too many"),
            std::string::npos);
}

TEST(SignInThrottle, CountsFailuresPerAddressAndPeerWithinAWindow) {
  using Clock = auth::SignInThrottle::Clock;
  const auto start = Clock::now();
  const auto later = [start](int seconds) { return start + std::chrono::seconds(seconds); };
  // Limits: two failures per address, three per peer, a 60-second window, and at most four tracked
  // keys.
  auth::SignInThrottle throttle({.perAddress = 2, .perPeer = 3, .window = std::chrono::seconds(60), .maxKeys = 4});

  throttle.failed("a", "peer", later(0));
  EXPECT_TRUE(throttle.admits("a", "peer", later(1)));
  throttle.failed("a", "peer", later(1));
  // After two failures, "a" is refused from any peer. "b" adds the peer's third failure, so every
  // new address from that peer is refused, while "c" elsewhere is not.
  EXPECT_FALSE(throttle.admits("a", "peer", later(2)));
  EXPECT_FALSE(throttle.admits("a", "elsewhere", later(2))) << "the address is locked from every peer";
  EXPECT_TRUE(throttle.admits("b", "peer", later(2)));
  throttle.failed("b", "peer", later(2));
  EXPECT_FALSE(throttle.admits("c", "peer", later(3))) << "the peer used its three failures";
  EXPECT_TRUE(throttle.admits("c", "elsewhere", later(3)));
  // Windows end: both locks lift.
  EXPECT_TRUE(throttle.admits("a", "peer", later(61)));
  // A success clears the address only.
  throttle.failed("d", "p2", later(70));
  throttle.failed("d", "p2", later(70));
  // succeeded clears d's count, so d is admitted from another peer even though p2 keeps its two
  // failures.
  throttle.succeeded("d");
  EXPECT_TRUE(throttle.admits("d", "p3", later(71)));

  // Past maxKeys new keys go uncounted until expired ones are swept.
  auth::SignInThrottle small({.perAddress = 1, .perPeer = 100, .window = std::chrono::seconds(60), .maxKeys = 2});
  small.failed("x", "p", later(0));
  small.failed("y", "p", later(0));
  small.failed("z", "p", later(0));
  EXPECT_TRUE(small.admits("z", "p", later(1)));
  EXPECT_FALSE(small.admits("x", "p", later(1)));
  small.failed("z", "p", later(61));
  EXPECT_FALSE(small.admits("z", "p", later(62))) << "expired keys made room";
}

TEST(PasswordHasher, ChecksAgainstAStandInAndBoundsConcurrentRuns) {
  ASSERT_TRUE(auth::initialiseCrypto());
  auth::PasswordHasher hasher(PasswordCost::Minimum);
  // The verifier is built from the MD5 digest, the same form sign-in routes send.
  const auto verifier = hasher.verifier(md5("secret"));
  ASSERT_TRUE(verifier.has_value());
  struct Case {
    std::string verifier;
    std::string digest;
    auth::PasswordCheck expected;
  };
  const Case cases[] = {
      {*verifier, md5("secret"), auth::PasswordCheck::Match},
      {*verifier, md5("other"), auth::PasswordCheck::Mismatch},
      {"", md5("secret"), auth::PasswordCheck::Mismatch},  // no account, or no password: never a match
      {"", "", auth::PasswordCheck::Mismatch},
  };
  for (const auto& c : cases) EXPECT_EQ(hasher.verify(c.verifier, c.digest), c.expected) << c.verifier;

  // One turn and no queue: of runs started together at full cost, some are told "busy".
  auth::PasswordHasher bounded(PasswordCost::Interactive, {.concurrent = 1, .queueTimeout = {}});
  constexpr int kRuns = 4;
  std::latch ready(kRuns);
  std::atomic<int> busy = 0;
  std::vector<std::jthread> runs;
  for (int i = 0; i < kRuns; ++i) {
    runs.emplace_back([&] {
      ready.arrive_and_wait();
      if (bounded.verify("", md5("x")) == auth::PasswordCheck::Busy) ++busy;
    });
  }
  // Clearing the vector joins every jthread, so busy is complete before it is read.
  runs.clear();
  EXPECT_GT(busy.load(), 0);
  EXPECT_LT(busy.load(), kRuns);
}

TEST_F(SignInTest, PasswordResetInBothFamilies) {
  ASSERT_TRUE(addUser(dataDir_, "reset@example.org", "old password", "", PasswordCost::Minimum).has_value());
  auto session = post("/v2/login", {{"userName", "reset@example.org"}, {"password", md5("old password")}});
  const std::string oldToken = session.data()["token"];

  // An unknown address gives -1002 when asking for a reset code.
  EXPECT_EQ(get("/password/forget", {{"userName", "missing@example.org"}}).code(), -1002);
  ASSERT_EQ(get("/password/forget", {{"userName", "reset@example.org"}}).code(), 200);
  const std::string code = lastCode("reset@example.org");
  const std::string wrong = code == "0000" ? "1111" : "0000";
  // Type 2 checks a reset code without spending it. A wrong code on the v2 reset gives -1003,
  // unlike the -3003 of the typed route.
  EXPECT_EQ(get("/code/valid", {{"type", "2"}, {"email", "reset@example.org"}, {"code", code}}).code(), 200);
  EXPECT_EQ(post("/v2/password/reset",
                 {{"userName", "reset@example.org"}, {"newPassword", md5("new password")}, {"code", wrong}})
                .code(),
            -1003);
  EXPECT_EQ(post("/v2/password/reset",
                 {{"userName", "reset@example.org"}, {"newPassword", md5("new password")}, {"code", code}})
                .code(),
            200);
  // Every session opened with the old password is over.
  EXPECT_EQ(get("/userInfo", {}, oldToken).code(), -1004);
  // After the reset, the old token is unknown (-1004, not expired), the old password fails, and
  // the new digest signs in.
  EXPECT_EQ(post("/v2/login", {{"userName", "reset@example.org"}, {"password", md5("old password")}}).code(), -2006);
  EXPECT_EQ(post("/v2/login", {{"userName", "reset@example.org"}, {"password", md5("new password")}}).code(), 200);
}

TEST_F(SignInTest, TypedPasswordResetUsesTheLongCode) {
  ASSERT_TRUE(addUser(dataDir_, "typed@example.org", "old password", "", PasswordCost::Minimum).has_value());
  ASSERT_EQ(get("/password/forget", {{"userName", "typed@example.org"}}).code(), 200);
  const std::string code = lastCode("typed@example.org");
  const std::string wrong = code == "0000" ? "1111" : "0000";
  // This route takes the new password as typed; the sign-in below sends its MD5 digest, showing it
  // was stored the way digest routes expect.
  Fields form{{"userName", "typed@example.org"}, {"newPassword", "third password"}, {"code", wrong}};
  EXPECT_EQ(post("/password/reset", form).code(), -3003);
  form.find("code")->second = code;
  EXPECT_EQ(post("/password/reset", form).code(), 200);
  EXPECT_EQ(post("/login", {{"userName", "typed@example.org"}, {"password", md5("third password")}}).code(), 200);
}

TEST_F(SignInTest, AddUserRefusesATakenAddress) {
  ASSERT_TRUE(addUser(dataDir_, "twice@example.org", "a password", "", PasswordCost::Minimum).has_value());
  // The address is checked case-insensitively, so a capitalised repeat is taken. A five-character
  // password is refused as InvalidPassword.
  auto again = addUser(dataDir_, "Twice@example.org", "a password", "", PasswordCost::Minimum);
  ASSERT_FALSE(again.has_value());
  EXPECT_EQ(again.error(), ServiceError::EmailTaken);
  EXPECT_EQ(addUser(dataDir_, "x@example.org", "short", "", PasswordCost::Minimum).error(),
            ServiceError::InvalidPassword);
}

}  // namespace
}  // namespace vantu::testing
