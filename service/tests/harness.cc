#include "tests/harness.h"

#include <fstream>
#include <random>

#include <httplib.h>
#include <spdlog/spdlog.h>

#include "auth/credentials.h"

namespace vantu::testing {
namespace {

// When no response came back, the Reply keeps status 0 and an empty body. A body that is not JSON
// parses, with exceptions off, to a discarded value instead of throwing.
Reply toReply(const httplib::Result& result) {
  Reply reply;
  if (!result) return reply;
  reply.status = result->status;
  reply.body = json::parse(result->body, nullptr, false);
  return reply;
}

// An empty token sends no Authorization header, so the request goes out anonymous; signIn relies
// on this for its two login calls.
httplib::Headers headersFor(const std::string& token) {
  httplib::Headers headers;
  if (!token.empty()) headers.emplace("Authorization", token);
  return headers;
}

}  // namespace

// Lowering the log level to warnings keeps service logs out of the test output.
void ServiceTest::SetUp() {
  spdlog::set_level(spdlog::level::warn);
  std::random_device random;
  // The random suffix gives each test its own directory under the system temp path, so no state is
  // carried over from earlier runs.
  dataDir_ = std::filesystem::temp_directory_path() / ("vantu-test-" + std::to_string(random()));
  ServiceOptions options;
  options.dataDir = dataDir_;
  options.passwordCost = PasswordCost::Minimum;
  // configure runs before start, so a subclass can change any option; restartService calls it
  // again so the restarted service gets the same options.
  configure(options);
  auto service = Service::start(options);
  // ASSERT_TRUE only returns from SetUp, leaving service_ empty, and any later call that uses
  // service_ would then dereference null.
  ASSERT_TRUE(service.has_value());
  service_ = std::move(*service);
  token_ = signIn("owner@example.org");
}

// The old service is reset before the new one starts, so the same data directory is never open in
// two services at once; this is what lets tests check that data survives a restart.
void ServiceTest::restartService() {
  service_.reset();
  ServiceOptions options;
  options.dataDir = dataDir_;
  options.passwordCost = PasswordCost::Minimum;
  configure(options);
  auto service = Service::start(options);
  ASSERT_TRUE(service.has_value());
  service_ = std::move(*service);
}

void ServiceTest::TearDown() {
  service_.reset();
  std::filesystem::remove_all(dataDir_);
}

// Fields is a multimap, so a repeated key becomes a repeated query parameter.
Reply ServiceTest::get(const std::string& path, const Fields& query, const std::string& token) {
  httplib::Client client("127.0.0.1", service_->port());
  httplib::Params params(query.begin(), query.end());
  return toReply(client.Get("/c/api" + path, params, headersFor(token)));
}

Reply ServiceTest::post(const std::string& path, const Fields& form, const std::string& token) {
  httplib::Client client("127.0.0.1", service_->port());
  httplib::Params params(form.begin(), form.end());
  return toReply(client.Post("/c/api" + path, headersFor(token), params));
}

// Picks the outbox file with the greatest path among those named "...-<address>.txt", so later
// codes must sort after earlier ones. If nothing matches, newest stays empty, the stream fails to
// open, and the result is "". From "Your code is 4821." it skips the 8 characters of "code is "
// and returns "4821".
std::string ServiceTest::lastCode(const std::string& address) const {
  std::filesystem::path newest;
  for (const auto& entry : std::filesystem::directory_iterator(dataDir_ / "outbox")) {
    const auto name = entry.path().filename().string();
    if (name.ends_with("-" + address + ".txt") && entry.path() > newest) newest = entry.path();
  }
  std::ifstream in(newest);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto at = text.find("code is ");
  return at == std::string::npos ? "" : text.substr(at + 8, 4);
}

// Asks for a code, then trades the newest one in the outbox for a session token; an empty string
// comes back if the login fails.
std::string ServiceTest::signIn(const std::string& email) {
  EXPECT_EQ(post("/quickLogin/code", {{"email", email}}).code(), 200);
  auto reply = post("/quickLogin", {{"email", email}, {"code", lastCode(email)}});
  EXPECT_EQ(reply.code(), 200) << reply.body;
  return reply.data().value("token", "");
}

std::string ServiceTest::addCard(const std::string& token, const Fields& fields) {
  auto reply = post("/v2/search_engine/new", fields, token);
  EXPECT_EQ(reply.code(), 200) << reply.body;
  return reply.data().value("userSearchEngineID", "");
}

// Both ends of the mark sit in paragraph 0 with tag P, at text offsets 0 and 1, so the mark covers
// a single character. The first sequence number is used and no links are attached.
Reply ServiceTest::addMark(const std::string& token, const std::string& cardId, const std::string& text,
                           const std::string& note) {
  auto reply = post("/articleMark/new",
                    {{"cardId", cardId},
                     {"startParentIndex", "0"},
                     {"startParentTagName", "P"},
                     {"startTextOffset", "0"},
                     {"endParentIndex", "0"},
                     {"endParentTagName", "P"},
                     {"endTextOffset", "1"},
                     {"text", text},
                     {"seq", "0"},
                     {"links", "[]"},
                     {"colorType", "1"},
                     {"type", "0"},
                     {"noteText", note}},
                    token);
  EXPECT_EQ(reply.code(), 200) << reply.body;
  return reply;
}

// For {"7","9"} this gives [{"userSearchEngineID":"7"},{"userSearchEngineID":"9"}].
std::string cardRefs(std::initializer_list<std::string> ids) {
  json refs = json::array();
  for (const auto& id : ids) refs.push_back({{"userSearchEngineID", id}});
  return refs.dump();
}

// Passes straight to the service's own auth::md5Hex, so tests build the same hex digest the
// service uses.
std::string md5(const std::string& text) { return auth::md5Hex(text); }

}  // namespace vantu::testing
