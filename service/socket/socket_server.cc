/*
 * Serves Engine.IO protocol 4 and Socket.IO over WebSocket only, as a one-way channel for library
 * events. Each accepted TCP socket becomes a Connection kept alive by the shared pointers its
 * pending reads and writes capture. The HTTP upgrade is checked, after which the connection sends
 * the open packet, pings at intervals and must join within the handshake timeout. Joining
 * authenticates the token and records a weak pointer in byUser. Events from the EventHub are
 * posted onto the server thread, where State::deliver sends a "42" packet to each joined
 * connection of that user except those of the causing session. Connection state and byUser are
 * touched only on that thread.
 */
#include "socket/socket_server.h"

#include <atomic>
#include <deque>
#include <map>
#include <optional>

#include <spdlog/spdlog.h>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "auth/credentials.h"
#include "http/url_text.h"
#include "socket/asio_server.h"

namespace vantu::socket {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;
namespace websocket = beast::websocket;
using nlohmann::json;

// In bytes; it limits incoming messages and is advertised as maxPayload in the open packet.
constexpr std::size_t kMaxPayload = 1'000'000;
// Past this many packets waiting for a slow client, it is dropped rather than buffered without end.
constexpr std::size_t kMaxOutbox = 1000;

// Compact output with non-ASCII kept as it is; invalid UTF-8 is replaced instead of making dump
// throw.
std::string dump(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// Engine.IO's own refusal bodies: {"code", "message"}.
struct Refusal {
  bhttp::status status;
  int code;
  const char* message;
};

}  // namespace

class Connection;

struct SocketServer::State {
  SocketOptions options;
  http::Authenticator authenticate;
  std::unique_ptr<AsioServer> server;
  // Joined connections by user; touched only on the server's thread.
  std::multimap<std::int64_t, std::weak_ptr<Connection>> byUser;
  // Connections accepted and not yet gone, joined or not.
  std::atomic<std::size_t> open{0};

  void deliver(const LibraryEvent& event);
  void forget(std::int64_t userId, const Connection* connection);
};

// Pending read, write and close handlers hold shared pointers, while timers hold weak ones. Once
// close() makes the last handler finish, the connection is destroyed and `open` drops by one.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  // Made with make_shared in the accept handler; start must come after construction, since
  // shared_from_this needs an owner.
  Connection(asio::ip::tcp::socket socket, SocketServer::State& server)
      : ws_(std::move(socket)), pingTimer_(ws_.get_executor()), joinTimer_(ws_.get_executor()), server_(server) {
    ++server_.open;
  }
  ~Connection() { --server_.open; }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void start() {
    // A deadline on the raw TCP stream bounds the wait for the upgrade request; it is cleared once
    // the request passes its checks.
    beast::get_lowest_layer(ws_).expires_after(server_.options.handshakeTimeout);
    bhttp::async_read(ws_.next_layer(), buffer_, request_,
                      [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onUpgrade(ec); });
  }

  // An event for this connection's user; the session that caused it already knows.
  void deliver(const LibraryEvent& event, const std::string& packet) {
    if (!joined_ || event.sourceSession == tokenHash_) return;
    // A session signed out since the join hears nothing more.
    if (!server_.authenticate(token_)) return close();
    send(packet);
  }

 private:
  // The first failing check wins, in this order: path, protocol version, transport and upgrade
  // header, origin.
  std::optional<Refusal> checkUpgrade() const {
    const auto beastTarget = request_.target();
    const std::string_view target(beastTarget.data(), beastTarget.size());
    const auto question = target.find('?');
    const auto path = target.substr(0, question);
    if (path != "/socket.io/" && path != "/socket.io") return Refusal{bhttp::status::not_found, 0, "Not found"};
    std::multimap<std::string, std::string> query;
    if (question != std::string_view::npos) http::parseQueryText(target.substr(question + 1), query);
    const auto value = [&query](const char* name) {
      auto it = query.find(name);
      return it == query.end() ? std::string() : it->second;
    };
    if (value("EIO") != "4") return Refusal{bhttp::status::bad_request, 5, "Unsupported protocol version"};
    if (value("transport") != "websocket" || !websocket::is_upgrade(request_)) {
      return Refusal{bhttp::status::bad_request, 0, "Transport unknown"};
    }
    const auto origin = request_[bhttp::field::origin];
    // A request without an Origin header passes; one with an Origin must be allowed.
    if (!origin.empty() &&
        !http::originAllowed(std::string_view(origin.data(), origin.size()), server_.options.extraOrigins)) {
      return Refusal{bhttp::status::forbidden, 4, "Forbidden"};
    }
    return std::nullopt;
  }

  void onUpgrade(beast::error_code ec) {
    if (ec) return;
    if (auto refusal = checkUpgrade()) return refuse(*refusal);
    // `open` already counts this connection and any still in handshake, so with a limit of 100 the
    // 101st open connection is refused.
    if (server_.open > server_.options.maxConnections) {
      return refuse(Refusal{bhttp::status::service_unavailable, 0, "Too many connections"});
    }
    beast::get_lowest_layer(ws_).expires_never();
    websocket::stream_base::timeout timeouts{};
    timeouts.handshake_timeout = server_.options.handshakeTimeout;
    timeouts.idle_timeout = websocket::stream_base::none();  // Engine.IO's pings watch the peer
    timeouts.keep_alive_pings = false;
    ws_.set_option(timeouts);
    ws_.read_message_max(kMaxPayload);
    ws_.async_accept(request_, [self = shared_from_this()](beast::error_code accepted) { self->onAccepted(accepted); });
  }

  void refuse(const Refusal& refusal) {
    // Written on the raw TCP stream with the request's HTTP version. `res` is captured so it lives
    // until the write finishes.
    auto res = std::make_shared<bhttp::response<bhttp::string_body>>(refusal.status, request_.version());
    res->set(bhttp::field::content_type, "application/json");
    res->keep_alive(false);
    res->body() = dump({{"code", refusal.code}, {"message", refusal.message}});
    res->prepare_payload();
    bhttp::async_write(ws_.next_layer(), *res, [self = shared_from_this(), res](beast::error_code, std::size_t) {
      beast::error_code ignored;
      self->ws_.next_layer().socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    });
  }

  void onAccepted(beast::error_code ec) {
    if (ec) return;
    // Clears the buffer that held the HTTP upgrade read before WebSocket reads use it.
    buffer_.clear();
    ws_.text(true);
    // Until this is set, send() drops every packet.
    accepted_ = true;
    const auto& options = server_.options;
    // Engine.IO open packet "0": a fresh sid, no upgrades, and the ping interval and timeout as
    // counts of the options' duration type.
    send("0" + dump({{"sid", auth::newToken()},
                     {"upgrades", json::array()},
                     {"pingInterval", options.pingInterval.count()},
                     {"pingTimeout", options.pingTimeout.count()},
                     {"maxPayload", kMaxPayload}}));
    schedulePing();
    // A client that has not joined within the handshake timeout is closed. The wait holds a weak
    // pointer, and close() cancels it.
    joinTimer_.expires_after(options.handshakeTimeout);
    joinTimer_.async_wait([weak = weak_from_this()](beast::error_code waited) {
      auto self = weak.lock();
      if (self && !waited && !self->joined_) self->close();
    });
    read();
  }

  void read() {
    // Each message is taken whole and the buffer emptied. An error or a packet that handle()
    // refuses closes the connection, which ends the loop and releases this handler's reference.
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) return self->close();
      const std::string packet = beast::buffers_to_string(self->buffer_.data());
      self->buffer_.consume(self->buffer_.size());
      if (!self->handle(packet)) return self->close();
      self->read();
    });
  }

  // One Engine.IO packet; false ends the connection.
  bool handle(std::string_view packet) {
    if (packet.empty()) return false;
    switch (packet.front()) {
      case '3':  // pong
        // A pong re-arms the ping only when one was awaited, and clearing the flag stops the
        // pending timeout from closing the connection.
        if (awaitingPong_) schedulePing();
        awaitingPong_ = false;
        return true;
      case '2':  // a ping from the client: answered, though protocol 4 clients only answer ours
        // The payload is echoed back, so "2probe" is answered with "3probe".
        send("3" + std::string(packet.substr(1)));
        return true;
      case '4':
        return handleSocketPacket(packet.substr(1));
      default:  // "1" close, or anything this transport does not carry
        return false;
    }
  }

  // One Socket.IO packet: type, optional "/namespace,", payload.
  bool handleSocketPacket(std::string_view packet) {
    if (packet.empty()) return false;
    const char type = packet.front();
    // "0/admin,{...}" gives namespace "/admin" and payload "{...}"; "0{...}" gives namespace "/".
    // Without a comma the whole rest is the namespace and the payload is empty.
    auto rest = packet.substr(1);
    std::string space = "/";
    if (rest.starts_with('/')) {
      const auto comma = rest.find(',');
      space = std::string(rest.substr(0, comma));
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    switch (type) {
      case '0':
        // Join refusals are sent as "44" packets and keep the connection open, except for the
        // too-many-connections case.
        join(space, rest);
        return true;
      case '1':
        leave();
        return true;
      case '2':
      case '3':  // the client sends no events of its own; nothing to do with any
        return true;
      default:  // binary packets are not part of this channel
        return false;
    }
  }

  void join(const std::string& space, std::string_view payload) {
    if (space != "/") {
      // Other namespaces get a connect error addressed to that namespace, such as
      // "44/other,{...}".
      send("44" + space + "," + dump({{"message", "Invalid namespace"}}));
      return;
    }
    // Parsed with exceptions off; malformed JSON gives a value that is not an object, so no token
    // is taken from it.
    const json auth = payload.empty() ? json::object() : json::parse(payload, nullptr, false);
    token_ = auth.is_object() && auth.contains("token") && auth["token"].is_string() ? auth["token"].get<std::string>()
                                                                                     : std::string();
    auto session = server_.authenticate(token_);
    if (!session) {
      send("44" +
           dump({{"message", session.error().message}, {"data", {{"code", static_cast<int>(session.error().code)}}}}));
      return;
    }
    // The user id beside the token must be the token's own.
    if (auth.contains("userId")) {
      const auto& claimed = auth["userId"];
      const std::string id = claimed.is_string() ? claimed.get<std::string>() : claimed.dump();
      if (id != std::to_string(session->userId)) {
        send("44" + dump({{"message", "Token is invalid"}, {"data", {{"code", -1004}}}}));
        return;
      }
    }
    // A repeated join first drops the earlier registration, so each connection appears at most
    // once in byUser.
    leave();
    // Counts live registrations only, and this connection is not among them after leave(). With a
    // limit of 5, a sixth live join is refused.
    if (joinedBy(session->userId) >= server_.options.maxConnectionsPerUser) {
      spdlog::warn("event socket: user {} has too many connections; one more refused", session->userId);
      send("44" + dump({{"message", "Too many connections"}}));
      return closeAfterSending();
    }
    joined_ = true;
    userId_ = session->userId;
    tokenHash_ = session->tokenHash;
    // A weak pointer, so byUser never keeps a connection alive; expired entries are removed by
    // forget.
    server_.byUser.emplace(userId_, weak_from_this());
    // Connect acknowledgement "40" with a fresh sid.
    send("40" + dump({{"sid", auth::newToken()}}));
  }

  // Expired weak pointers are not counted.
  std::size_t joinedBy(std::int64_t userId) const {
    auto [begin, end] = server_.byUser.equal_range(userId);
    std::size_t count = 0;
    for (auto it = begin; it != end; ++it) count += it->second.expired() ? 0 : 1;
    return count;
  }

  // A refused client hears why, then gets a proper close frame rather than a cut line.
  void closeAfterSending() {
    // send() drops packets once closing_ is set. If a write is pending, the write handler sends
    // the close frame after the outbox drains.
    closing_ = true;
    if (outbox_.empty()) closeFrame();
  }

  void closeFrame() {
    pingTimer_.cancel();
    joinTimer_.cancel();
    // The close frame carries try_again_later; its handler then runs close() to shut the TCP side
    // down.
    ws_.async_close(websocket::close_reason(websocket::close_code::try_again_later, "Too many connections"),
                    [self = shared_from_this()](beast::error_code) { self->close(); });
  }

  void leave() {
    if (!joined_) return;
    joined_ = false;
    // Removes this connection and any expired entries for the same user.
    server_.forget(userId_, this);
  }

  // One timer runs in two phases: after pingInterval it sends "2" and sets awaitingPong_, then
  // waits pingTimeout. A pong re-arms the timer, which cancels that pending wait.
  void schedulePing() {
    pingTimer_.expires_after(server_.options.pingInterval);
    pingTimer_.async_wait([weak = weak_from_this()](beast::error_code ec) {
      auto self = weak.lock();
      if (!self || ec) return;
      self->awaitingPong_ = true;
      self->send("2");
      self->pingTimer_.expires_after(self->server_.options.pingTimeout);
      self->pingTimer_.async_wait([weak](beast::error_code waited) {
        auto again = weak.lock();
        // Still waiting for the pong when the timeout fires means the peer is gone.
        if (again && !waited && again->awaitingPong_) again->close();
      });
    });
  }

  void send(std::string packet) {
    // Packets are dropped silently while closed, closing or before the WebSocket accept.
    if (closed_ || closing_ || !accepted_) return;
    // At 1000 queued packets the client is dropped.
    if (outbox_.size() >= kMaxOutbox) return close();
    outbox_.push_back(std::move(packet));
    // Only the first queued packet starts a write, and the write handler chains the rest, so there
    // is never more than one async_write at a time.
    if (outbox_.size() == 1) write();
  }

  void write() {
    // The buffer points into the front string; push_back on a deque leaves references to existing
    // elements valid.
    ws_.async_write(asio::buffer(outbox_.front()), [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) return self->close();
      self->outbox_.pop_front();
      if (!self->outbox_.empty())
        self->write();
      else if (self->closing_)
        self->closeFrame();
    });
  }

  // Runs only once. It unregisters the connection, empties the outbox, cancels the timers and
  // closes the socket, so pending handlers finish with errors and release their references.
  void close() {
    if (closed_) return;
    closed_ = true;
    leave();
    outbox_.clear();
    pingTimer_.cancel();
    joinTimer_.cancel();
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    beast::get_lowest_layer(ws_).close();
  }

  websocket::stream<beast::tcp_stream> ws_;
  beast::flat_buffer buffer_;
  bhttp::request<bhttp::string_body> request_;
  asio::steady_timer pingTimer_;
  asio::steady_timer joinTimer_;
  SocketServer::State& server_;
  std::deque<std::string> outbox_;
  std::string token_;
  // Compared with each event's sourceSession.
  std::string tokenHash_;
  std::int64_t userId_ = 0;
  bool accepted_ = false;
  bool joined_ = false;
  bool awaitingPong_ = false;
  bool closing_ = false;
  bool closed_ = false;
};

void SocketServer::State::deliver(const LibraryEvent& event) {
  // Socket.IO event packet "42" followed by [name, payload], built once for all receivers.
  const std::string packet = "42" + dump(json::array({event.name, event.payload}));
  std::vector<std::shared_ptr<Connection>> receivers;
  auto [begin, end] = byUser.equal_range(event.userId);
  for (auto it = begin; it != end; ++it) {
    if (auto connection = it->second.lock()) receivers.push_back(std::move(connection));
  }
  // Delivering may close a connection, which changes the map: collect first.
  for (const auto& connection : receivers) connection->deliver(event, packet);
}

// Erases entries for this connection and entries whose connection has expired.
void SocketServer::State::forget(std::int64_t userId, const Connection* connection) {
  auto [begin, end] = byUser.equal_range(userId);
  for (auto it = begin; it != end;) {
    auto live = it->second.lock();
    it = (!live || live.get() == connection) ? byUser.erase(it) : std::next(it);
  }
}

SocketServer::SocketServer(std::shared_ptr<State> state) : state_(std::move(state)) {}

// Stops the listener; State itself lives on while any handler or posted delivery still holds it.
SocketServer::~SocketServer() { stop(); }

std::expected<std::unique_ptr<SocketServer>, SocketError> SocketServer::create(SocketOptions options,
                                                                               http::Authenticator authenticate,
                                                                               EventHub& hub) {
  // Shared, so the hub subscriber can hold a weak pointer. The raw pointer in the accept handler
  // stays valid because State owns the AsioServer that runs it.
  auto state = std::make_shared<State>();
  state->options = std::move(options);
  state->authenticate = std::move(authenticate);
  State* raw = state.get();
  auto server = AsioServer::create(state->options.host, state->options.port, [raw](asio::ip::tcp::socket socket) {
    std::make_shared<Connection>(std::move(socket), *raw)->start();
  });
  if (!server) return std::unexpected(SocketError::BindFailed);
  state->server = std::move(*server);
  // Events arrive on the threads that save cards; connections live on the server's thread.
  hub.subscribe([weak = std::weak_ptr<State>(state)](const LibraryEvent& event) {
    auto live = weak.lock();
    if (!live) return;
    asio::post(live->server->context(), [weak, event] {
      if (auto state = weak.lock()) state->deliver(event);
    });
  });
  spdlog::info("event socket on {}:{}", state->options.host, state->server->port());
  return std::unique_ptr<SocketServer>(new SocketServer(std::move(state)));
}

std::uint16_t SocketServer::port() const { return state_->server->port(); }

// Once the context is stopped, deliveries posted to it no longer run.
void SocketServer::stop() { state_->server->stop(); }

}  // namespace vantu::socket
