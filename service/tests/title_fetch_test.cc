// Titles of saved links taken from their page, fetched in the background from a loopback server.
#include <chrono>
#include <thread>

#include <httplib.h>

#include "tests/harness.h"
#include "tests/loopback_server.h"

namespace vantu::testing {
namespace {

// The fixture serves four pages on loopback. configure sets fetchInternalAddresses so that the
// service's fetcher may reach 127.0.0.1.
class TitleFetchTest : public ServiceTest {
 protected:
  void configure(ServiceOptions& options) override { options.fetchInternalAddresses = true; }
  void SetUp() override {
    ServiceTest::SetUp();
    pages_.Get("/titled", [](const httplib::Request&, httplib::Response& res) {
      // The title contains a newline and runs of spaces. The service collapses and trims them to
      // "A real title".
      res.set_content("<html><head><title>\n  A  real   title </title></head><body>x</body></html>", "text/html");
    });
    pages_.Get("/untitled", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html><body>no title here</body></html>", "text/html");
    });
    pages_.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
      // 11 << 20 pads the body with 11,534,336 spaces. The failure test expects the address as the
      // title even though a title tag sits at the very start.
      res.set_content("<title>Too big</title>" + std::string(11 << 20, ' '), "text/html");
    });
    pages_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      // The half-second delay holds the fetch so that the user's rename can arrive first.
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      res.set_content("<title>Fetched</title>", "text/html");
    });
    // The server binds to a free port, recorded in port_ for url() to use, and then listens on its
    // own thread.
    port_ = pages_.bind_to_any_port("127.0.0.1");
    thread_ = listenInBackground(pages_);
  }
  void TearDown() override {
    // stop must come before join, because the listening thread only returns once the server stops.
    pages_.stop();
    thread_.join();
    ServiceTest::TearDown();
  }
  std::string url(const std::string& path) { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // The title once the card's page work has finished (bounded wait).
  std::string titleAfterFetch(const std::string& id) {
    json card;
    // The loop polls up to 150 times, 100 ms apart (about 15 seconds), until the card reports
    // finished.
    for (int i = 0; i < 150; ++i) {
      card = get("/v4/bookmark/detail", {{"bookmarkId", id}}, token_).data();
      if (card.value("finished", false)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // On timeout the test fails, but whatever title the last read had is still returned.
    EXPECT_TRUE(card.value("finished", false)) << card;
    return card.value("title", "");
  }

  httplib::Server pages_;
  int port_ = 0;
  std::thread thread_;
};

TEST_F(TitleFetchTest, FetchesTheTitleWhenAsked) {
  // needRefreshTitle is what requests the background fetch.
  const auto id = addCard(token_, {{"targetURL", url("/titled")}, {"needRefreshTitle", "true"}});
  EXPECT_EQ(titleAfterFetch(id), "A real title");
}

TEST_F(TitleFetchTest, FailuresKeepTheAddress) {
  const std::string paths[] = {"/untitled", "/missing", "/huge"};
  std::vector<std::string> ids;
  for (const auto& path : paths)
    ids.push_back(addCard(token_, {{"targetURL", url(path)}, {"needRefreshTitle", "true"}}));
  // A page without a title, a path the server does not have, and the oversize page each leave the
  // card's address as its title.
  for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(titleAfterFetch(ids[i]), url(paths[i])) << paths[i];
}

TEST_F(TitleFetchTest, OnlyWhenAskedAndOnlyOverHttp) {
  // Without needRefreshTitle the title stays the address. A file URL is not fetched even when a
  // fetch is asked for.
  const auto plain = addCard(token_, {{"targetURL", url("/titled")}});
  const auto file = addCard(token_, {{"targetURL", "file:///etc/hostname"}, {"needRefreshTitle", "true"}});
  EXPECT_EQ(titleAfterFetch(plain), url("/titled"));
  EXPECT_EQ(titleAfterFetch(file), "file:///etc/hostname");
}

TEST_F(TitleFetchTest, ATitleTheUserChangedMeanwhileStays) {
  // The slow page holds the fetcher so the user's rename lands first.
  const auto id = addCard(token_, {{"targetURL", url("/slow")}, {"needRefreshTitle", "true"}});
  // The rename lands while the slow page holds the fetcher, and the fetched "Fetched" must not
  // overwrite it.
  ASSERT_EQ(post("/v3/search_engine/update", {{"userSearchEngineID", id}, {"title", "Mine"}}, token_).code(), 200);
  EXPECT_EQ(titleAfterFetch(id), "Mine");
}

}  // namespace
}  // namespace vantu::testing
