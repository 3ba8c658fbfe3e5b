// A small server frame on Boost.Asio: one io_context on its own thread and one
// listening socket. Each accepted connection is handed to `onAccept` on that
// thread; connections keep their own deadlines. Stopping ends them all.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

namespace vantu::socket {

enum class ListenError { BadAddress, BindFailed };

class AsioServer {
 public:
  using AcceptHandler = std::function<void(boost::asio::ip::tcp::socket)>;

  [[nodiscard]] static std::expected<std::unique_ptr<AsioServer>, ListenError> create(const std::string& host,
                                                                                      std::uint16_t port,
                                                                                      AcceptHandler onAccept);
  ~AsioServer();
  AsioServer(const AsioServer&) = delete;
  AsioServer& operator=(const AsioServer&) = delete;

  [[nodiscard]] std::uint16_t port() const { return port_; }
  [[nodiscard]] boost::asio::io_context& context() { return context_; }
  // Joins the thread; pending work and open connections are dropped. Safe to call twice.
  void stop();

 private:
  explicit AsioServer(AcceptHandler onAccept);
  void accept();

  boost::asio::io_context context_;
  boost::asio::ip::tcp::acceptor acceptor_;
  AcceptHandler onAccept_;
  std::uint16_t port_ = 0;
  std::thread thread_;
};

}  // namespace vantu::socket
