// The signed-in user's account: profile, password, addresses, API key, deletion.
#include <SQLiteCpp/Database.h>

#include "tests/harness.h"

namespace vantu::testing {
namespace {

using AccountTest = ServiceTest;

// Returns a four-character code that always differs from the given one, so a test can submit a
// wrong code whatever the service sent: "0000" gives "1111", and any other code gives "0000".
std::string otherThan(const std::string& code) { return code == "0000" ? "1111" : "0000"; }

TEST_F(AccountTest, NicknameAndFirstPasswordThenChange) {
  EXPECT_EQ(post("/user/update", {{"nickName", "Olive"}}, token_).code(), 200);
  // A 31-character nickname must be refused with 400 even though the short one above passes.
  EXPECT_EQ(post("/user/update", {{"nickName", std::string(31, 'n')}}, token_).code(), 400);
  auto info = get("/userInfo", {}, token_).data();
  EXPECT_EQ(info["nickName"], "Olive");
  // "password" is the string "0" while the account has no password and turns "1" once
  // /password/new succeeds.
  EXPECT_EQ(info["password"], "0");

  // Changing a password needs an existing one, so this is refused before any password is set;
  // /password/new takes only a digest and only once, as the 400 on the second call shows.
  EXPECT_EQ(post("/user/password", {{"oldPassword", md5("x")}, {"password", md5("first one")}}, token_).code(), 400);
  EXPECT_EQ(post("/password/new", {{"password", "not a digest"}}, token_).code(), 400);
  ASSERT_EQ(post("/password/new", {{"password", md5("first one")}}, token_).code(), 200);
  EXPECT_EQ(get("/userInfo", {}, token_).data()["password"], "1");
  EXPECT_EQ(post("/password/new", {{"password", md5("again")}}, token_).code(), 400);

  // A wrong old password gives -1 rather than 400, so callers can tell a bad form from a bad
  // guess.
  EXPECT_EQ(post("/user/password", {{"oldPassword", md5("wrong")}, {"password", md5("second")}}, token_).code(), -1);
  ASSERT_EQ(post("/user/password", {{"oldPassword", md5("first one")}, {"password", md5("second")}}, token_).code(),
            200);
  // A changed password signs every device out.
  EXPECT_EQ(get("/userInfo", {}, token_).code(), -1004);
  // The old token is now refused with -1004, but signing in again with the new digest works.
  EXPECT_EQ(post("/login", {{"userName", "owner@example.org"}, {"password", md5("second")}}).code(), 200);
}

TEST_F(AccountTest, ChangeEmailInTwoSteps) {
  // The first step only sends a code to the account's current address; any other address gets
  // -1002.
  EXPECT_EQ(get("/email/update/code", {{"email", "someone@example.org"}, {"firstStep", "true"}}, token_).code(), -1002);
  ASSERT_EQ(get("/email/update/code", {{"email", "owner@example.org"}, {"firstStep", "true"}}, token_).code(), 200);
  // lastCode reads back the code the harness saw the service send to that address.
  const std::string oldCode = lastCode("owner@example.org");
  EXPECT_EQ(get("/code/valid", {{"type", "2"}, {"email", "owner@example.org"}, {"code", oldCode}}).code(), 200);

  (void)signIn("taken@example.org");
  // The second step refuses an address that another account already holds, with -1009.
  EXPECT_EQ(get("/email/update/code", {{"email", "taken@example.org"}, {"firstStep", "false"}}, token_).code(), -1009);
  ASSERT_EQ(get("/email/update/code", {{"email", "moved@example.org"}, {"firstStep", "false"}}, token_).code(), 200);
  const std::string newCode = lastCode("moved@example.org");

  Fields form{{"oldEmail", "owner@example.org"},
              {"oldCode", otherThan(oldCode)},
              {"newEmail", "moved@example.org"},
              {"newCode", newCode}};
  // A wrong old code gives -3003 and leaves both codes usable, so the same form with the code
  // corrected succeeds.
  EXPECT_EQ(post("/v2/user/email/update", form, token_).code(), -3003);
  form.find("oldCode")->second = oldCode;
  ASSERT_EQ(post("/v2/user/email/update", form, token_).code(), 200);
  EXPECT_EQ(get("/userInfo", {}, token_).data()["email"], "moved@example.org");
  // After the move, the old address is unknown to password reset.
  EXPECT_EQ(get("/password/forget", {{"userName", "owner@example.org"}}).code(), -1002);
}

TEST_F(AccountTest, AddMobileNeedsOnlyTheNewNumber) {
  // With firstStep "false" and no mobile on file, only the new number gets a code; no old-number
  // step is needed.
  ASSERT_EQ(get("/mobile/update/code", {{"mobile", "13800000000"}, {"firstStep", "false"}}, token_).code(), 200);
  const std::string code = lastCode("13800000000");
  Fields form{{"newMobile", "13800000000"}, {"newCode", otherThan(code)}};
  EXPECT_EQ(post("/user/mobile/update", form, token_).code(), -3003);
  form.find("newCode")->second = code;
  ASSERT_EQ(post("/user/mobile/update", form, token_).code(), 200);
  EXPECT_EQ(get("/userInfo", {}, token_).data()["mobile"], "13800000000");
  // A ten-digit number is refused with -1002 before any code is sent.
  EXPECT_EQ(get("/mobile/update/code", {{"mobile", "1380000000"}, {"firstStep", "false"}}, token_).code(), -1002);
}

TEST_F(AccountTest, ApiKeyLifecycle) {
  // With no key, data is JSON null rather than an empty string.
  EXPECT_TRUE(get("/user/apiKey", {}, token_).data().is_null());
  auto created = post("/user/createApiKey", {}, token_);
  ASSERT_EQ(created.code(), 200);
  const std::string key = created.data();
  EXPECT_GT(key.size(), 60u);
  EXPECT_EQ(get("/user/apiKey", {}, token_).data(), key);
  // Creating again replaces the key instead of returning the stored one.
  const std::string renewed = post("/user/createApiKey", {}, token_).data();
  EXPECT_NE(renewed, key);
  EXPECT_EQ(post("/user/closeApiKey", {}, token_).code(), 200);
  EXPECT_TRUE(get("/user/apiKey", {}, token_).data().is_null());
}

TEST_F(AccountTest, SignOutEndsOnlyThisSession) {
  const std::string second = signIn("owner2@example.org");
  // Logging out with token_ leaves the token from the other sign-in working.
  ASSERT_EQ(post("/logout", {}, token_).code(), 200);
  EXPECT_EQ(get("/userInfo", {}, token_).code(), -1004);
  EXPECT_EQ(get("/userInfo", {}, second).code(), 200);
}

TEST_F(AccountTest, DeleteAccountRemovesEverything) {
  (void)addCard(token_, {{"type", "2"}, {"content", "remember me"}});
  ASSERT_EQ(post("/group/new", {{"groupName", "Kept"}}, token_).code(), 200);
  // userName must match the account's display name, otherwise the request is refused with 400 and
  // nothing is deleted.
  EXPECT_EQ(post("/v2/user/delete", {{"userName", "someone else"}}, token_).code(), 400);
  // The display name of an account without a nickname is the address before "@".
  ASSERT_EQ(post("/v2/user/delete", {{"userName", "owner"}}, token_).code(), 200);
  EXPECT_EQ(get("/userInfo", {}, token_).code(), -1004);

  // Opens the service's own database file to confirm the rows are gone; the five-second busy
  // timeout waits out any lock the running service still holds.
  SQLite::Database db((dataDir_ / "library.sqlite3").string());
  db.setBusyTimeout(5000);

  for (const char* table : {"users", "cards", "folders", "sessions", "tags"}) {
    // Streaming the table name makes a failure say which table still has rows.
    EXPECT_EQ(db.execAndGet(std::string("SELECT COUNT(*) FROM ") + table).getInt(), 0) << table;
  }
}

}  // namespace
}  // namespace vantu::testing

namespace vantu::testing {
namespace {

TEST_F(AccountTest, OwnerSessionForTheEmbeddingHost) {
  auto first = service_->ownerSession("local@vantu.invalid", "Me");
  auto second = service_->ownerSession("local@vantu.invalid", "Ignored");
  ASSERT_TRUE(first.has_value());
  ASSERT_TRUE(second.has_value());
  EXPECT_NE(*first, *second);
  const auto one = get("/userInfo", {}, *first).data();
  EXPECT_EQ(one["nickName"], "Me");
  EXPECT_EQ(one["password"], "0");
  EXPECT_EQ(get("/userInfo", {}, *second).data()["id"], one["id"]);
  // An argument that is not an address yields an empty optional instead of creating an account.
  EXPECT_FALSE(service_->ownerSession("not an address", "x").has_value());
}

}  // namespace
}  // namespace vantu::testing
