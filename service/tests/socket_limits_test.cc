// The event socket's connection caps: past the cap a user's next join is refused with a
// Socket.IO error and a WebSocket close frame, past the overall cap the upgrade itself is
// refused with an HTTP reply; a connection that goes makes room again.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>

#include "socket/event_hub.h"
#include "socket/socket_server.h"

namespace vantu::testing {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using nlohmann::json;

// Tokens "u1-…" belong to user 1, "u2-…" to user 2.
std::expected<http::Session, http::Failure> authenticate(std::string_view token) {
  if (token.starts_with("u1-")) return http::Session{1, std::string(token)};
  if (token.starts_with("u2-")) return http::Session{2, std::string(token)};
  return std::unexpected(http::Failure{http::Code::TokenUnknown, "Token is invalid"});
}

// One Socket.IO client over a blocking WebSocket.
class Client {
 public:
  explicit Client(std::uint16_t port) : ws_(io_) {
    asio::ip::tcp::resolver resolver(io_);
    beast::get_lowest_layer(ws_).connect(resolver.resolve("127.0.0.1", std::to_string(port)));
  }

  // The upgrade; false when the server answered with a refusal instead.
  bool upgrade() {
    beast::error_code ec;
    ws_.handshake("127.0.0.1", "/socket.io/?EIO=4&transport=websocket", ec);
    if (ec) return false;
    EXPECT_TRUE(read().starts_with("0{"));  // Engine.IO open
    return true;
  }

  // Joins the default namespace; gives the server's answer ("40…" or "44…").
  std::string join(const std::string& token) {
    ws_.write(asio::buffer("40" + json({{"token", token}}).dump()));
    return read();
  }

  std::string read() {
    beast::flat_buffer buffer;
    beast::error_code ec;
    ws_.read(buffer, ec);
    if (ec == websocket::error::closed) closeCode_ = ws_.reason().code;
    return ec ? std::string() : beast::buffers_to_string(buffer.data());
  }

  [[nodiscard]] int closeCode() const { return closeCode_; }
  void close() { ws_.close(websocket::close_code::normal); }

 private:
  asio::io_context io_;
  websocket::stream<beast::tcp_stream> ws_;
  int closeCode_ = 0;
};

// The server's reply to an upgrade request, read as plain HTTP (a refusal is no WebSocket).
beast::http::response<beast::http::string_body> upgradeReply(std::uint16_t port) {
  asio::io_context io;
  beast::tcp_stream stream(io);
  asio::ip::tcp::resolver resolver(io);
  stream.connect(resolver.resolve("127.0.0.1", std::to_string(port)));
  beast::http::request<beast::http::empty_body> request(beast::http::verb::get, "/socket.io/?EIO=4&transport=websocket",
                                                        11);
  request.set(beast::http::field::host, "127.0.0.1");
  request.set(beast::http::field::connection, "Upgrade");
  request.set(beast::http::field::upgrade, "websocket");
  request.set(beast::http::field::sec_websocket_key, "dGhlIHNhbXBsZSBub25jZQ==");
  request.set(beast::http::field::sec_websocket_version, "13");
  beast::http::write(stream, request);
  beast::flat_buffer buffer;
  beast::http::response<beast::http::string_body> response;
  beast::error_code ec;
  beast::http::read(stream, buffer, response, ec);
  return response;
}

class SocketLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    socket::SocketOptions options;
    options.maxConnections = 3;
    options.maxConnectionsPerUser = 2;
    auto server = socket::SocketServer::create(options, authenticate, hub_);
    ASSERT_TRUE(server);
    server_ = std::move(*server);
  }

  // Polls until `done`, for what the server's own thread finishes after the client.
  template <typename Probe>
  static bool eventually(Probe done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  socket::EventHub hub_;
  std::unique_ptr<socket::SocketServer> server_;
};

TEST_F(SocketLimitsTest, RefusesAUsersJoinPastItsCapWithAnErrorAndACloseFrame) {
  Client first(server_->port()), second(server_->port()), third(server_->port());
  ASSERT_TRUE(first.upgrade() && second.upgrade() && third.upgrade());
  EXPECT_TRUE(first.join("u1-a").starts_with("40"));
  EXPECT_TRUE(second.join("u1-b").starts_with("40"));

  const auto refused = third.join("u1-c");
  ASSERT_TRUE(refused.starts_with("44")) << refused;
  EXPECT_EQ(json::parse(refused.substr(2))["message"], "Too many connections");
  EXPECT_EQ(third.read(), "");
  EXPECT_EQ(third.closeCode(), static_cast<int>(websocket::close_code::try_again_later));

  // Another user is not held back by the first one's windows.
  // (The refused connection may take a moment to go and free its place among the three.)
  std::unique_ptr<Client> other;
  ASSERT_TRUE(eventually([&] {
    other = std::make_unique<Client>(server_->port());
    return other->upgrade();
  }));
  EXPECT_TRUE(other->join("u2-a").starts_with("40"));
}

TEST_F(SocketLimitsTest, RefusesAnUpgradePastTheOverallCapAndTakesOneWhenAConnectionGoes) {
  Client a(server_->port()), b(server_->port()), c(server_->port());
  ASSERT_TRUE(a.upgrade() && b.upgrade() && c.upgrade());

  const auto refused = upgradeReply(server_->port());
  EXPECT_EQ(refused.result(), beast::http::status::service_unavailable);
  EXPECT_EQ(json::parse(refused.body(), nullptr, false)["message"], "Too many connections");

  a.close();
  EXPECT_TRUE(eventually([&] {
    Client again(server_->port());
    return again.upgrade();
  }));
}

}  // namespace
}  // namespace vantu::testing
