/*
 * Runs one listening TCP socket on a single io_context thread. create binds and listens, queues
 * the first asynchronous accept and only then starts the thread, so run() has work and does not
 * return at once. Each accepted socket goes to the handler on that thread, and the accept is
 * re-armed afterwards. stop stops the context and joins the thread.
 */
#include "socket/asio_server.h"

#include <spdlog/spdlog.h>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>

namespace vantu::socket {

namespace asio = boost::asio;

AsioServer::AsioServer(AcceptHandler onAccept) : acceptor_(context_), onAccept_(std::move(onAccept)) {}

std::expected<std::unique_ptr<AsioServer>, ListenError> AsioServer::create(const std::string& host, std::uint16_t port,
                                                                           AcceptHandler onAccept) {
  boost::system::error_code ec;
  // make_address accepts only literal addresses, so the name "localhost" is mapped to loopback by
  // hand.
  const auto address = asio::ip::make_address(host == "localhost" ? "127.0.0.1" : host, ec);
  if (ec) return std::unexpected(ListenError::BadAddress);
  std::unique_ptr<AsioServer> server(new AsioServer(std::move(onAccept)));
  auto& acceptor = server->acceptor_;
  const asio::ip::tcp::endpoint endpoint(address, port);
  acceptor.open(endpoint.protocol(), ec);
  // Like the HTTP side: reuse a port in TIME_WAIT, but never share one with a live server.
  if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acceptor.bind(endpoint, ec);
  if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) return std::unexpected(ListenError::BindFailed);
  // Read back from the socket, so a requested port 0 reports the port the system actually chose.
  server->port_ = acceptor.local_endpoint().port();
  server->accept();
  // The thread may use a raw pointer because stop, also called by the destructor, joins it before
  // the server is freed.
  AsioServer* raw = server.get();
  server->thread_ = std::thread([raw] {
    try {
      raw->context_.run();
    } catch (const std::exception& e) {
      spdlog::error("socket server stopped: {}", e.what());
    }
  });
  return server;
}

AsioServer::~AsioServer() { stop(); }

void AsioServer::stop() {
  // Once joined, the thread is no longer joinable, so a second call returns here.
  if (!thread_.joinable()) return;
  context_.stop();
  thread_.join();
}

void AsioServer::accept() {
  acceptor_.async_accept([this](boost::system::error_code ec, asio::ip::tcp::socket socket) {
    if (!ec) onAccept_(std::move(socket));
    // Out of descriptors and the like: keep listening, the next attempt may succeed.
    if (ec != asio::error::operation_aborted) accept();
  });
}

}  // namespace vantu::socket
