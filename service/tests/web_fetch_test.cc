// The service's one web fetch against a loopback server: redirects, limits,
// types, the address policy; and the work queue's order and stopping.
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "fetch/web_fetch.h"
#include "tests/loopback_server.h"
#include "work/work_queue.h"

namespace vantu {
namespace {

// Each test gets a fresh loopback server whose routes each produce one outcome the fetch must tell
// apart.
class WebFetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The only route that succeeds; the charset parameter lets the test check that mime is the
    // bare type while contentType keeps the whole header.
    server_.Get("/page", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<p>hi</p>", "text/html; charset=utf-8");
    });
    // /r1 to /r2 to /page is two redirects, within the limit of 3 that request() sets.
    server_.Get("/r1", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/r2"); });
    server_.Get("/r2", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/page"); });
    // Redirects to itself, so any redirect limit runs out.
    server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      // 2500 ms is longer than the 1 s timeout from request() and longer than the 200 ms the
      // cancellation test waits.
      std::this_thread::sleep_for(std::chrono::milliseconds(2500));
      res.set_content("late", "text/html");
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      // 5000 bytes is over the 1000 that request() allows.
      res.set_content(std::string(5000, 'x'), "text/html");
    });
    server_.Get("/json",
                [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
    // A 404 with no body must end as HttpStatus.
    server_.Get("/gone", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    // Binding to any free port means no fixed port is needed; the port is kept so request() can
    // build URLs.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = testing::listenInBackground(server_);
  }
  void TearDown() override {
    // Stopping ends the listen loop; without it the join would block forever.
    server_.stop();
    thread_.join();
  }
  // The limits match the routes above. Scope Any is needed because the server is loopback, which
  // PublicOnly refuses (see the next test).
  fetch::FetchRequest request(const std::string& path) {
    fetch::FetchRequest r;
    r.url = "http://127.0.0.1:" + std::to_string(port_) + path;
    r.scope = fetch::AddressScope::Any;
    r.timeoutSeconds = 1;
    r.maxBytes = 1000;
    r.maxRedirects = 3;
    // Only exactly "text/html" passes, so /json fails as WrongType.
    r.acceptType = [](std::string_view mime) { return mime == "text/html"; };
    return r;
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

TEST_F(WebFetchTest, FollowsRedirectsWithinTheLimits) {
  auto page = fetch::fetchUrl(request("/r1"));
  ASSERT_TRUE(page);
  EXPECT_EQ(page->body, "<p>hi</p>");
  EXPECT_EQ(page->mime, "text/html");
  EXPECT_EQ(page->contentType, "text/html; charset=utf-8");
  EXPECT_TRUE(page->finalUrl.ends_with("/page")) << page->finalUrl;

  const struct {
    const char* path;
    fetch::FetchError error;
  } failures[] = {{"/loop", fetch::FetchError::TooManyRedirects},
                  {"/slow", fetch::FetchError::TimedOut},
                  {"/big", fetch::FetchError::TooLarge},
                  {"/json", fetch::FetchError::WrongType},
                  {"/gone", fetch::FetchError::HttpStatus}};
  // Every failure uses the same limits as the success above; the message names the path and
  // describe()'s text.
  for (const auto& f : failures) {
    auto result = fetch::fetchUrl(request(f.path));
    ASSERT_FALSE(result) << f.path;
    EXPECT_EQ(result.error(), f.error) << f.path << ": " << fetch::describe(result.error());
  }
}

TEST_F(WebFetchTest, RefusesInternalAddressesAndOtherSchemes) {
  auto refused = request("/page");
  // The same loopback /page that succeeds under Any is refused here, so the error comes from the
  // address policy and not from the server.
  refused.scope = fetch::AddressScope::PublicOnly;
  ASSERT_FALSE(fetch::fetchUrl(refused));
  EXPECT_EQ(fetch::fetchUrl(refused).error(), fetch::FetchError::AddressRefused);
  // These must fail as BadAddress, not AddressRefused, even though two of them name the loopback
  // host.
  for (const char* address : {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://127.0.0.1/", "javascript:alert(1)"}) {
    auto other = request("/page");
    other.url = address;
    EXPECT_EQ(fetch::fetchUrl(other).error(), fetch::FetchError::BadAddress) << address;
  }
}

TEST_F(WebFetchTest, StopsWhenCancelled) {
  auto slow = request("/slow");
  // With 10 s, only the cancel callback can end the fetch before the server's 2500 ms reply.
  slow.timeoutSeconds = 10;
  const auto started = std::chrono::steady_clock::now();
  slow.cancelled = [&] { return std::chrono::steady_clock::now() - started > std::chrono::milliseconds(200); };
  EXPECT_EQ(fetch::fetchUrl(slow).error(), fetch::FetchError::Cancelled);
}

TEST(WorkQueue, RunsByPriorityThenInOrderAndDropsQueuedJobsOnStop) {
  work::WorkQueue queue("test", 1, 100);
  std::atomic<bool> release = false;
  std::vector<int> order;
  std::mutex mutex;
  // Jobs run on the queue's thread while the test reads order, so each append holds the mutex.
  auto record = [&](int n) {
    return [&, n] {
      std::scoped_lock lock(mutex);
      order.push_back(n);
    };
  };
  // The blocker keeps the queue busy, so all four jobs wait and are then taken by priority: 3
  // (High), then 2 and 4 (Normal, in push order), then 1 (Low).
  ASSERT_TRUE(queue.push([&] {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the blocker is running
  queue.push(record(1), work::Priority::Low);
  queue.push(record(2), work::Priority::Normal);
  queue.push(record(3), work::Priority::High);
  queue.push(record(4), work::Priority::Normal);
  release = true;
  // Polls up to 200 × 10 ms = 2 s. If fewer than four jobs ran, the comparison below fails instead
  // of hanging.
  for (int i = 0; i < 200; ++i) {
    {
      std::scoped_lock lock(mutex);
      if (order.size() == 4) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  {
    std::scoped_lock lock(mutex);
    EXPECT_EQ(order, (std::vector<int>{3, 2, 4, 1}));
  }

  // With a third argument of 1, one waiting job fills the queue while the first job sleeps.
  work::WorkQueue small("small", 1, 1);
  std::atomic<bool> sleeping = false;
  std::atomic<bool> woke = false;
  ASSERT_TRUE(small.push([&] {
    sleeping = true;
    // woke is true only when sleepFor returns false, which the test expects stop to cause long
    // before 30 s.
    woke = !small.sleepFor(std::chrono::seconds(30));
  }));
  while (!sleeping) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(small.push([] {}));
  EXPECT_FALSE(small.push([] {}));  // full
  small.stop();                     // wakes the sleeper, drops the queued job
  // Checking right after stop relies on stop returning only once the running job has finished.
  EXPECT_TRUE(woke);
  // After stop every push is refused.
  EXPECT_FALSE(small.push([] {}));
}

}  // namespace
}  // namespace vantu
