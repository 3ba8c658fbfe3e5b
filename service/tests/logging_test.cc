// What reaches the log from a request: escaped, never raw control bytes.
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <httplib.h>

#include "http/log_text.h"
#include "tests/harness.h"

namespace vantu::testing {
namespace {

TEST(LogSafe, EscapesControlsAndInvalidUtf8) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"/c/api/v2/login", "/c/api/v2/login"},
      {"caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x93\x9A",
       "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x93\x9A"},
      {"\x1B[2J\x1B]0;title\x07", "\\x1B[2J\\x1B]0;title\\x07"},
      {"line\r\nforged", "line\\x0D\\x0Aforged"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"del\x7F", "del\\x7F"},
      {"\xC2\x9B"
       "31m",
       "\\u009B31m"},                       // C1 control sequence introducer
      {"\xFF\xFE", "\\xFF\\xFE"},           // not UTF-8 at all
      {"\xC3", "\\xC3"},                    // cut short
      {"\xE6\x97", "\\xE6\\x97"},           // cut short, two bytes
      {"\xC0\xAF", "\\xC0\\xAF"},           // overlong "/"
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},  // a surrogate
      {"back\\slash", "back\\\\slash"},     // so an escape cannot be faked
  };
  for (const auto& c : cases) EXPECT_EQ(http::logSafe(c.in), c.out) << c.in;
}

using LoggingTest = ServiceTest;

TEST_F(LoggingTest, RequestPathsReachTheLogEscaped) {
  auto log = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(100);
  auto logger = spdlog::default_logger();
  const auto level = logger->level();
  logger->set_level(spdlog::level::info);
  logger->sinks().push_back(log);
  httplib::Client client("127.0.0.1", service_->port());
  // The id part is decoded and matched by the route, then refused: the call is logged.
  auto reply = client.Post("/c/api/search_engine/delete/%1B%5B31m%FF%0Aforged");
  logger->sinks().pop_back();
  logger->set_level(level);
  ASSERT_TRUE(reply);
  bool seen = false;
  for (const auto& message : log->last_raw()) {
    const std::string line(message.payload.data(), message.payload.size());
    EXPECT_EQ(line.find_first_of("\x1B\n\xFF"), std::string::npos) << http::logSafe(line);
    seen = seen || line.find("\\x1B[31m\\xFF\\x0Aforged") != std::string::npos;
  }
  EXPECT_TRUE(seen) << "the request is logged, escaped";
}

}  // namespace
}  // namespace vantu::testing
