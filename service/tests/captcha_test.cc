// The captcha stand-in: the loader script, and the tickets the mobile code routes demand.
#include <unistd.h>

#include <httplib.h>

#include "store/one_time_tickets.h"
#include "tests/harness.h"

namespace vantu::testing {
namespace {

// A single number shared by every mobile case.
constexpr const char* kMobile = "13800000000";

class CaptchaTest : public ServiceTest {
 protected:
  // Gets a ticket and randstr pair as the page would after the captcha is passed; each pair is
  // good for one code request.
  json passCaptcha() {
    auto reply = post("/captcha/ticket");
    EXPECT_EQ(reply.code(), 200);
    return reply.data();
  }
};

TEST_F(CaptchaTest, LoaderIsServedAsScript) {
  httplib::Client client("127.0.0.1", service_->port());
  auto script = client.Get("/c/api/captcha/loader.js");
  ASSERT_EQ(script->status, 200);
  EXPECT_TRUE(script->get_header_value("Content-Type").starts_with("text/javascript"));
  // The loader must assign its constructor to a global on window for the client's script to find.
  EXPECT_NE(script->body.find("window.TencentCaptcha = TencentCaptcha"), std::string::npos);
}

TEST_F(CaptchaTest, MobileCodeIsSentOncePerPassedCaptcha) {
  const json answer = passCaptcha();
  const Fields form{{"mobile", kMobile},
                    {"ticket", answer["ticket"].get<std::string>()},
                    {"randstr", answer["randstr"].get<std::string>()}};
  ASSERT_EQ(post("/quickLogin/code", form).code(), 200);
  EXPECT_EQ(lastCode(kMobile).size(), 4u);
  // Reusing a spent pair is refused with -5000.
  EXPECT_EQ(post("/quickLogin/code", form).code(), -5000) << "a ticket is used once";
  // The e-mail branch of the same route takes no ticket.
  EXPECT_EQ(post("/quickLogin/code", {{"email", "mail@example.org"}}).code(), 200) << "e-mail needs no captcha";
}

TEST_F(CaptchaTest, CodeRoutesRefuseTicketsThatDidNotComeFromThisCaptcha) {
  const json spent = passCaptcha();
  const json other = passCaptcha();
  struct Case {
    const char* what;
    Fields extra;
  };
  // The cases run in order: "randstr of another ticket" spends spent's ticket with a mismatched
  // randstr, so the next case's matching pair is already refused; on the second route every pair
  // is already spent or invalid.
  const std::vector<Case> cases = {
      {"missing", {}},
      {"forged", {{"ticket", std::string(64, 'f')}, {"randstr", "@abc"}}},
      {"the vendor's load-error fallback", {{"ticket", "terror_1001_190000000_1765000000"}, {"randstr", "@x1y2"}}},
      {"randstr of another ticket",
       {{"ticket", spent["ticket"].get<std::string>()}, {"randstr", other["randstr"].get<std::string>()}}},
      {"ticket spent by the wrong randstr",
       {{"ticket", spent["ticket"].get<std::string>()}, {"randstr", spent["randstr"].get<std::string>()}}},
  };
  for (const char* route : {"/quickLogin/code", "/v2/register/code"}) {
    for (const auto& c : cases) {
      Fields form = c.extra;
      form.emplace("mobile", kMobile);
      EXPECT_EQ(post(route, form).code(), -5000) << route << ": " << c.what;
    }
  }
  // A fresh pair still passes after all those refusals, so failures do not block the number.
  const json fresh = passCaptcha();
  EXPECT_EQ(post("/v2/register/code", {{"mobile", kMobile},
                                       {"ticket", fresh["ticket"].get<std::string>()},
                                       {"randstr", fresh["randstr"].get<std::string>()}})
                .code(),
            200);
}

TEST(TicketStoreTest, ExpiredTicketsAreRefused) {
  // The pid in the directory name keeps concurrent runs apart.
  const auto dir = std::filesystem::temp_directory_path() / ("vantu-tickets-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    auto db = store::Database::create(dir / "library.sqlite3");
    ASSERT_TRUE(db.has_value());
    const std::int64_t now = store::nowMs();
    // A ticket expiring at now + 1000 is already dead at now + 1000 and live at now + 999, so
    // expiry is exclusive; the bound value comes back as given.
    store::storeTicket(**db, "hash-a", "captcha", {std::nullopt, "@r"}, now + 1000);
    EXPECT_FALSE(store::peekTicket(**db, "hash-a", "captcha", now + 1000).has_value());
    EXPECT_FALSE(store::takeTicket(**db, "hash-a", "captcha", now + 1000).has_value());
    store::storeTicket(**db, "hash-b", "captcha", {std::nullopt, "@r"}, now + 1000);
    // A ticket stored for one purpose cannot be taken under another.
    EXPECT_FALSE(store::takeTicket(**db, "hash-b", "notion-auth", now).has_value()) << "purposes do not mix";
    store::storeTicket(**db, "hash-c", "captcha", {std::nullopt, "@r"}, now + 1000);
    auto live = store::takeTicket(**db, "hash-c", "captcha", now + 999);
    ASSERT_TRUE(live.has_value());
    EXPECT_EQ(live->bound, "@r");
  }
  // The database goes out of scope before its directory is removed.
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vantu::testing
