// The service's HTTP server: a route table and its hooks, served over Boost.Beast.
// Requests and responses keep cpp-httplib's plain structs, so handlers are written
// the same whatever carries them; the I/O is asynchronous on one thread, with a
// deadline for each request head, a minimum body rate and caps on connections,
// and handlers run on a bounded pool that answers 503 when it is full.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <httplib.h>

namespace vantu::http {

struct ServerTuning {
  // The whole head of a request, including the wait for it on a kept-alive connection.
  std::chrono::milliseconds headDeadline{15'000};
  // A body slower than this (after the first second) ends the connection.
  std::size_t minBodyBytesPerSecond = 16 << 10;
  // A reply the client does not take within this long ends the connection.
  std::chrono::milliseconds writeDeadline{30'000};
  std::size_t maxConnections = 0;  // 0: from the process's descriptor limit
  std::size_t maxConnectionsPerPeer = 256;
  // 0: six per core, at least eight; many wait on a commit's sync rather than
  // using a core, as grouped writes do.
  std::size_t workers = 0;
  // Requests waiting for a worker; past this the service answers 503 at once.
  std::size_t maxQueued = 512;
};

class Server {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
  using ReaderHandler = std::function<void(const httplib::Request&, httplib::Response&, const httplib::ContentReader&)>;
  enum class HookResult { Handled, Unhandled };
  using PreRouting = std::function<HookResult(const httplib::Request&, httplib::Response&)>;
  using ErrorHandler = std::function<void(const httplib::Request&, httplib::Response&)>;
  using ExceptionHandler = std::function<void(const httplib::Request&, httplib::Response&, std::exception_ptr)>;

  Server();
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Patterns are regular expressions matched against the whole decoded path, in the
  // order they were added; a HEAD request is answered by the GET route without its body.
  void onGet(const std::string& pattern, Handler handler);
  void onPost(const std::string& pattern, Handler handler);
  void onPost(const std::string& pattern, ReaderHandler handler);
  void onPut(const std::string& pattern, Handler handler);
  void onDelete(const std::string& pattern, Handler handler);

  void setPreRouting(PreRouting hook) { preRouting_ = std::move(hook); }
  // Runs for replies of status 400 and above (unknown routes included).
  void setErrorHandler(ErrorHandler hook) { errorHandler_ = std::move(hook); }
  void setExceptionHandler(ExceptionHandler hook) { exceptionHandler_ = std::move(hook); }
  void setPayloadMaxLength(std::size_t bytes) { payloadMax_ = bytes; }
  [[nodiscard]] std::size_t payloadMaxLength() const { return payloadMax_; }
  void setTuning(ServerTuning tuning) { tuning_ = tuning; }

  // Binds `host`:`port` (0: any free port) and starts serving; the bound port.
  [[nodiscard]] std::expected<std::uint16_t, std::string> start(const std::string& host, std::uint16_t port);
  // Ends every connection and waits for running handlers. Safe to call twice.
  void stop();

  // Routes one complete request (on a worker thread).
  void dispatch(httplib::Request& req, httplib::Response& res) const;
  // The body of a request refused before routing (malformed, too large): the error hook's.
  void describeRefusal(httplib::Response& res) const;

  // The connections and workers behind a started server.
  struct Transport;

 private:
  struct Route {
    std::regex pattern;
    Handler handler;
    ReaderHandler readerHandler;
  };
  void add(std::vector<Route>& table, const std::string& pattern, Handler handler, ReaderHandler readerHandler);
  [[nodiscard]] bool route(httplib::Request& req, httplib::Response& res) const;

  std::vector<Route> get_, post_, put_, delete_;
  PreRouting preRouting_;
  ErrorHandler errorHandler_;
  ExceptionHandler exceptionHandler_;
  std::size_t payloadMax_ = 8 << 20;
  ServerTuning tuning_;
  std::unique_ptr<Transport> transport_;
};

}  // namespace vantu::http
