// The event socket: Socket.IO (protocol 5 over Engine.IO 4) on the WebSocket
// transport only, on a port of its own beside the HTTP one. A connection joins
// the default namespace with the session token in its auth payload and from then
// on receives the library events of its own user.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "http/router.h"
#include "socket/event_hub.h"

namespace vantu::socket {

struct SocketOptions {
  std::string host = "127.0.0.1";
  std::uint16_t port = 0;  // 0 picks a free port
  std::vector<std::string> extraOrigins;
  std::chrono::milliseconds pingInterval{25000};
  std::chrono::milliseconds pingTimeout{20000};
  // The upgrade request and the namespace join must each arrive within this.
  std::chrono::milliseconds handshakeTimeout{10000};
  // Open connections past these are refused: all together, and joined per user (a
  // user's windows and devices need a few; a runaway client must not take them all).
  std::size_t maxConnections = 256;
  std::size_t maxConnectionsPerUser = 8;
};

enum class SocketError { BindFailed };

class SocketServer {
 public:
  // `authenticate` is the HTTP router's session check.
  [[nodiscard]] static std::expected<std::unique_ptr<SocketServer>, SocketError> create(
      SocketOptions options, http::Authenticator authenticate, EventHub& hub);
  ~SocketServer();
  SocketServer(const SocketServer&) = delete;
  SocketServer& operator=(const SocketServer&) = delete;

  [[nodiscard]] std::uint16_t port() const;
  void stop();

  struct State;

 private:
  explicit SocketServer(std::shared_ptr<State> state);
  std::shared_ptr<State> state_;
};

}  // namespace vantu::socket
