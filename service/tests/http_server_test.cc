// The HTTP transport on its own: multipart forms, hostile clients (slow heads and bodies,
// half-closed sockets, too many connections, a full worker queue), kept-alive connections,
// byte ranges and streamed replies; the reply envelope's text.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <latch>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "http/envelope.h"
#include "http/multipart.h"
#include "http/server.h"

namespace vantu::testing {
namespace {

using namespace std::chrono_literals;

// The envelope is written by hand; it must read exactly as the whole object dumped would.
TEST(Envelope, WritesTheSameTextAsTheWholeObject) {
  // Each row pairs an outcome with the exact text the envelope must produce; the name goes to
  // SCOPED_TRACE so a failure reports which row it came from.
  struct Case {
    const char* name;
    http::Outcome outcome;
    std::string text;
  };
  // The data object is built with "b" before "a", but the expected text has "a" first, so the
  // envelope must write object keys in sorted order, as a dumped nlohmann object does.
  http::Reply paged = http::ok(nlohmann::json::array({{{"b", 1}, {"a", "x"}}}));
  // The expected text shows 41 as totalCounts and 3 as pageCount, both after "message", so the
  // paging fields follow the same sorted key order.
  paged.paging = http::Paging{41, 3};
  // The title ends on a byte that opens a multibyte UTF-8 sequence with nothing after it. The
  // envelope must replace that byte rather than fail, and the row below gives the three bytes
  // expected in its place.
  http::Reply renamed = http::ok({{"title", "caf\xc3"}});
  // The inner quotes must come out escaped as \" in the text.
  renamed.message = "saved \"it\"";
  const Case cases[] = {
      {"no data", http::ok(), R"({"code":200,"data":null,"message":"success"})"},
      {"paged list", paged,
       R"({"code":200,"data":[{"a":"x","b":1}],"message":"success","pageCount":3,"totalCounts":41})"},
      {"invalid UTF-8 and quotes", renamed,
       "{\"code\":200,\"data\":{\"title\":\"caf\xef\xbf\xbd\"},\"message\":\"saved \\\"it\\\"\"}"},
      {"failure", http::fail(http::Code::TokenUnknown, "Token is invalid"),
       R"({"code":-1004,"data":null,"message":"Token is invalid"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(http::envelope(c.outcome), c.text);
  }
}

TEST(Multipart, ReadsFieldsAndFiles) {
  struct Case {
    std::string contentType;
    std::string body;
    std::vector<std::array<std::string, 3>> parts;  // name, file name, content; empty: refused
    // valid false means parseMultipart must return no value at all, while a valid body may still
    // yield zero parts.
    bool valid = true;
  };
  const std::string type = "multipart/form-data; boundary=XyZ";
  // The first body holds "\r\n--X" inside the file content, which must not end the part, because
  // only the full boundary does; the CRLF before each delimiter belongs to the delimiter, not the
  // content. The second row covers a quoted boundary holding a semicolon, a skipped preamble, an
  // empty value and a close without a trailing CRLF. The refused rows have no closing delimiter,
  // no Content-Disposition, a disposition other than form-data, no boundary parameter, or a type
  // that is not multipart.
  const Case cases[] = {
      {type,
       "--XyZ\r\nContent-Disposition: form-data; name=\"title\"\r\n\r\nHello\r\n"
       "--XyZ\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a b.html\"\r\n"
       "Content-Type: text/html\r\n\r\n<p>\r\n--X</p>\r\n--XyZ--\r\n",
       {{"title", "", "Hello"}, {"file", "a b.html", "<p>\r\n--X</p>"}}},
      {"multipart/form-data; boundary=\"q;uoted\"",
       "preamble\r\n--q;uoted\r\nContent-Disposition: form-data; name=\"n\"\r\n\r\n\r\n--q;uoted--",
       {{"n", "", ""}}},
      {type, "--XyZ--\r\n", {}},
      {type, "--XyZ\r\nContent-Disposition: form-data; name=\"x\"\r\n\r\nno end", {}, false},
      {type, "--XyZ\r\nContent-Type: text/plain\r\n\r\nno name\r\n--XyZ--", {}, false},
      {type, "--XyZ\r\nContent-Disposition: attachment; name=\"x\"\r\n\r\nv\r\n--XyZ--", {}, false},
      {"multipart/form-data", "--XyZ--", {}, false},
      {"application/json", "{}", {}, false},
  };
  for (const auto& c : cases) {
    const auto parts = http::parseMultipart(c.contentType, c.body);
    // ASSERT stops at the first row whose validity differs, so the size and field checks below
    // never index a part that is not there.
    ASSERT_EQ(parts.has_value(), c.valid) << c.body;
    if (!parts) continue;
    ASSERT_EQ(parts->size(), c.parts.size()) << c.body;
    for (std::size_t i = 0; i < c.parts.size(); ++i) {
      EXPECT_EQ((*parts)[i].name, c.parts[i][0]);
      EXPECT_EQ((*parts)[i].filename, c.parts[i][1]);
      EXPECT_EQ((*parts)[i].content, c.parts[i][2]);
    }
  }
}

// A raw TCP client for what a well-behaved client would never do.
class RawClient {
 public:
  // If socket fails, fd_ is -1 and connect fails too, so connected_ stays false. The 10 s receive
  // timeout bounds every readAll, so a server that never answers cannot hang the test.
  explicit RawClient(std::uint16_t port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    timeval timeout{10, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  }
  ~RawClient() { ::close(fd_); }
  // Copying is deleted because each object owns fd_ and closes it in its destructor; a copy would
  // close the same descriptor twice.
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  [[nodiscard]] bool connected() const { return connected_; }
  // MSG_NOSIGNAL stops a send on a connection the server already closed from raising SIGPIPE and
  // ending the test process; the call returns false instead. A partial send still counts as
  // success.
  bool send(std::string_view bytes) { return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) >= 0; }
  // Closes only the sending side: the server reads end of input while this side can still receive
  // the reply.
  void shutdownWrite() { ::shutdown(fd_, SHUT_WR); }
  // Everything until the server closes (or 10 s pass).
  std::string readAll() {
    std::string out;
    char buffer[4096];
    for (;;) {
      // recv returns 0 when the server closes and -1 when the 10 s timeout runs out or an error
      // occurs. Both end the loop, so a timeout returns whatever arrived so far.
      const auto n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) return out;
      out.append(buffer, static_cast<std::size_t>(n));
    }
  }

 private:
  int fd_;
  bool connected_ = false;
};

class HttpServerTest : public ::testing::Test {
 protected:
  void start(http::ServerTuning tuning = {}) {
    server_.setTuning(tuning);
    // 1 << 20 is 1,048,576 bytes; the 413 case below announces 2,000,000 bytes so that it goes
    // past this limit.
    server_.setPayloadMaxLength(1 << 20);
    server_.onGet("/hello",
                  [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    server_.onPost("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_param_value("text") + "|", "text/plain");
    });
    // The handler counts down started_ so a test knows the worker is occupied, then blocks until
    // release(). The latch starts at 1, so a test sends at most one /wait request.
    server_.onGet("/wait", [this](const httplib::Request&, httplib::Response& res) {
      started_.count_down();
      released_.wait();
      res.set_content("done", "text/plain");
    });
    server_.onGet("/file", [](const httplib::Request&, httplib::Response& res) {
      // The provider declares 10 bytes but writes at most 3 per call, so the library calls it
      // again at later offsets. A whole download calls at offsets 0, 3, 6 and 9, and the last call
      // writes only "9". The range 2-4 calls once, at offset 2 with length 3, and writes "234".
      res.set_content_provider(10, "application/octet-stream",
                               [](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                 const std::string digits = "0123456789";
                                 return sink.write(digits.data() + offset, std::min<std::size_t>(length, 3));
                               });
    });
    server_.onGet("/stream", [](const httplib::Request&, httplib::Response& res) {
      // Both events are written in one call before done(), so the reply goes out chunked and the
      // client sees the two events joined.
      res.set_chunked_content_provider("text/event-stream", [](std::size_t, httplib::DataSink& sink) {
        for (const char* event : {"data: one\n\n", "data: two\n\n"}) sink.write(event, std::strlen(event));
        sink.done();
        return true;
      });
    });
    // Port 0 lets the system pick a free port. start returns the port chosen, and every client
    // below connects to port_.
    auto port = server_.start("127.0.0.1", 0);
    ASSERT_TRUE(port.has_value());
    port_ = *port;
  }

  void release() {
    // exchange makes only the first call set the promise, since a second set_value would throw;
    // both the test and TearDown may call this.
    if (!releasedOnce_.exchange(true)) release_.set_value();
  }

  void TearDown() override {
    // Releasing first lets a /wait handler still blocked on released_ return, so stop does not
    // wait on a stuck worker.
    release();
    server_.stop();
  }

  httplib::Client client() {
    httplib::Client c("127.0.0.1", port_);
    c.set_read_timeout(10, 0);
    return c;
  }

  http::Server server_;
  std::uint16_t port_ = 0;
  std::latch started_{1};
  std::promise<void> release_;
  // Initialised from release_, which is declared just above and so is constructed first. It is
  // shared so the handler's thread can wait on its own copy.
  std::shared_future<void> released_ = release_.get_future().share();
  std::atomic<bool> releasedOnce_{false};
};

TEST_F(HttpServerTest, SlowSendersNeitherBlockOthersNorStayForever) {
  http::ServerTuning tuning;
  tuning.headDeadline = 1s;
  start(tuning);
  std::vector<std::unique_ptr<RawClient>> slow;
  // Fifty connections each send one byte of a request head and stop, holding heads open; the
  // normal request after them must still be served.
  for (int i = 0; i < 50; ++i) {
    slow.push_back(std::make_unique<RawClient>(port_));
    ASSERT_TRUE(slow.back()->connected());
    slow.back()->send("G");
  }
  auto c = client();
  const auto reply = c.Get("/hello");
  ASSERT_TRUE(reply);
  // The check below relies on headDeadline (1 s) running out well inside the client's 10 s read
  // timeout, so an empty string means the server closed the connection, not that the read timed
  // out.
  EXPECT_EQ(reply->body, "hello");
  // The head never completes within its deadline: the server closes without a reply.
  EXPECT_EQ(slow.front()->readAll(), "");
}

TEST_F(HttpServerTest, ATricklingBodyIsCutOff) {
  http::ServerTuning tuning;
  // One byte per pass of about 100 ms is roughly 10 bytes per second, against the 1000 required,
  // on a body announced as 100,000 bytes.
  tuning.minBodyBytesPerSecond = 1000;
  start(tuning);
  RawClient raw(port_);
  raw.send("POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\n");
  // Reading runs in its own thread from the start, so the close is seen while the loop below is
  // still trickling. The loop sends at most 30 bytes and stops early once the reader has returned.
  auto reader = std::async(std::launch::async, [&raw] { return raw.readAll(); });
  for (int i = 0; i < 30 && reader.wait_for(100ms) != std::future_status::ready; ++i) raw.send("a");
  ASSERT_EQ(reader.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(reader.get(), "");
}

TEST_F(HttpServerTest, AHalfClosedClientGetsItsReply) {
  start();
  // The POST body "text=hi" is exactly 7 bytes, matching its Content-Length, and the echo handler
  // answers "hi|".
  for (const std::string request : {"GET /hello HTTP/1.1\r\nHost: x\r\n\r\n",
                                    "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Type: "
                                    "application/x-www-form-urlencoded\r\nContent-Length: 7\r\n\r\ntext=hi"}) {
    RawClient raw(port_);
    raw.send(request);
    raw.shutdownWrite();
    const std::string reply = raw.readAll();
    EXPECT_TRUE(reply.starts_with("HTTP/1.1 200")) << reply;
    EXPECT_TRUE(reply.ends_with("hello") || reply.ends_with("hi|")) << reply;
  }
}

TEST_F(HttpServerTest, KeptAliveConnectionsServeManyRequests) {
  start();
  auto c = client();
  c.set_keep_alive(true);
  for (int i = 0; i < 50; ++i) {
    const auto reply = c.Get("/hello");
    ASSERT_TRUE(reply) << i;
    // All 50 replies must announce keep-alive, so the one client connection is reused rather than
    // closed after a request.
    EXPECT_EQ(reply->get_header_value("Connection"), "keep-alive");
  }
}

TEST_F(HttpServerTest, AFullQueueAnswers503AtOnce) {
  http::ServerTuning tuning;
  tuning.workers = 1;
  tuning.maxQueued = 1;
  start(tuning);
  auto blocked = std::async(std::launch::async, [this] { return client().Get("/wait"); });
  // Waiting on the latch ensures the only worker is inside /wait before the next requests arrive.
  started_.wait();
  // The worker is taken; one request may wait in the queue, the next is refused.
  auto queued = std::async(std::launch::async, [this] { return client().Get("/hello"); });
  // The pause gives the second request time to take the one queue place, so the third finds the
  // queue full and is answered 503 at once instead of waiting.
  std::this_thread::sleep_for(200ms);
  const auto refused = client().Get("/hello");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 503);
  EXPECT_NE(refused->body.find("busy"), std::string::npos);
  // Freeing the worker lets both earlier requests finish: /wait, then the queued /hello.
  release();
  EXPECT_EQ(blocked.get()->body, "done");
  EXPECT_EQ(queued.get()->body, "hello");
}

TEST_F(HttpServerTest, ConnectionsPerPeerAreCapped) {
  http::ServerTuning tuning;
  tuning.maxConnectionsPerPeer = 2;
  start(tuning);
  RawClient first(port_);
  RawClient second(port_);
  std::this_thread::sleep_for(100ms);
  RawClient third(port_);
  EXPECT_TRUE(third.readAll().starts_with("HTTP/1.1 503"));
  // A place freed is a place taken again.
  first.send("GET /hello HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  // The request sent just above asks for Connection: close, so the server ends the connection
  // after the reply. readAll then returns, and the peer's count drops to one, leaving room for the
  // new client after the pause.
  EXPECT_TRUE(first.readAll().ends_with("hello"));
  std::this_thread::sleep_for(100ms);
  const auto reply = client().Get("/hello");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
}

TEST_F(HttpServerTest, RangesAndStreams) {
  start();
  auto c = client();
  const auto whole = c.Get("/file");
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->body, "0123456789");
  struct Case {
    std::string range;
    int status;
    std::string body;
    std::string contentRange;
  };
  const Case cases[] = {
      {"bytes=2-4", 206, "234", "bytes 2-4/10"}, {"bytes=7-", 206, "789", "bytes 7-9/10"},
      {"bytes=-2", 206, "89", "bytes 8-9/10"},   {"bytes=8-100", 206, "89", "bytes 8-9/10"},
      {"bytes=10-", 416, "", "bytes */10"},      {"bytes=0-1,4-5", 200, "0123456789", ""},
  };
  for (const auto& rc : cases) {
    const auto reply = c.Get("/file", {{"Range", rc.range}});
    ASSERT_TRUE(reply) << rc.range;
    EXPECT_EQ(reply->status, rc.status) << rc.range;
    EXPECT_EQ(reply->body, rc.body) << rc.range;
    EXPECT_EQ(reply->get_header_value("Content-Range"), rc.contentRange) << rc.range;
  }
  const auto stream = c.Get("/stream");
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->body, "data: one\n\ndata: two\n\n");
  EXPECT_EQ(stream->get_header_value("Transfer-Encoding"), "chunked");
}

TEST_F(HttpServerTest, MalformedAndOversizedRequests) {
  start();
  struct Case {
    std::string request;
    std::string status;
  };
  // The 9,000-byte path, the 2,000,000-byte Content-Length (over the 1 << 20 limit, so no body is
  // ever sent) and the 70,000-byte header each get their own status. The 404 request asks to
  // close, so readAll ends as soon as the reply is sent.
  const Case cases[] = {
      {"NOT HTTP AT ALL\r\n\r\n", "HTTP/1.1 400"},
      {"GET /" + std::string(9000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 414"},
      {"POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 2000000\r\n\r\n", "HTTP/1.1 413"},
      {"GET /hello HTTP/1.1\r\nHost: x\r\nX: " + std::string(70000, 'b') + "\r\n\r\n", "HTTP/1.1 431"},
      {"GET /nowhere HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", "HTTP/1.1 404"},
  };
  for (const auto& c : cases) {
    RawClient raw(port_);
    raw.send(c.request);
    EXPECT_TRUE(raw.readAll().starts_with(c.status)) << c.request.substr(0, 40);
  }
}

}  // namespace
}  // namespace vantu::testing
