/*
 * Serves HTTP/1.1 over Boost.Beast and splits the work between an I/O side and worker threads. The
 * I/O side reads each request head and body under deadlines, size limits and a minimum body rate,
 * and a HandlerPool worker routes the request through httplib-style route tables and hooks.
 * Transport holds what all connections share: tuning, the pool, the listener, the total and
 * per-peer connection counts, and the mutex and condition variable that hold streamed replies back
 * until the client catches up. A Connection serves one request at a time; its writer then reads
 * the next head, closes, or lingers. start must run before any connection is served, and stop
 * tears down the listener, the pool and then the transport.
 */
#include "http/server.h"

#include <sys/resource.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>

#include <spdlog/spdlog.h>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "http/envelope.h"
#include "http/handler_pool.h"
#include "http/multipart.h"
#include "http/url_text.h"
#include "socket/asio_server.h"

namespace vantu::http {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;
using Clock = std::chrono::steady_clock;

// Larger request heads are refused with 431, and targets longer than kMaxTargetBytes with 414.
constexpr std::size_t kMaxHeadBytes = 64 << 10;
constexpr std::size_t kMaxTargetBytes = 8192;
// A streamed reply waits for the client once this much is unsent.
constexpr std::size_t kMaxUnsentBytes = 1 << 20;
// No body-rate check applies during the first second of a body.
constexpr auto kBodyGrace = std::chrono::seconds(1);

std::string statusLine(int status) {
  // A status Beast does not know gets the reason phrase "Unknown".
  const auto reason = bhttp::obsolete_reason(bhttp::int_to_status(static_cast<unsigned>(status)));
  return "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason.empty() ? "Unknown" : reason) + "\r\n";
}

bool headerSafe(std::string_view text) { return text.find_first_of("\r\n") == std::string_view::npos && !text.empty(); }

// The response head; handlers' headers are ours, but a line break would split the head.
std::string head(const httplib::Response& res, bool keepAlive, std::optional<std::size_t> length) {
  // A header whose name is empty or whose name or value holds CR or LF is dropped without notice.
  // Length and Connection headers are always added here, after the handler's own headers.
  std::string out = statusLine(res.status);
  for (const auto& [name, value] : res.headers) {
    if (headerSafe(name) && value.find_first_of("\r\n") == std::string::npos) out += name + ": " + value + "\r\n";
  }
  if (length) {
    out += "Content-Length: " + std::to_string(*length) + "\r\n";
  } else {
    out += "Transfer-Encoding: chunked\r\n";
  }
  out += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
  out += "\r\n";
  return out;
}

std::string busyEnvelope() {
  // The same busy body answers both connections refused at accept and requests refused when the
  // worker queue is full.
  return envelope(fail(Code::Unknown, "The service is busy; please try again in a moment"));
}

// A single byte range of a `size`-byte entity ("bytes=a-b", "bytes=a-", "bytes=-n");
// nullopt for no usable range (several ranges are answered whole).
struct ByteRange {
  std::size_t first = 0;
  std::size_t last = 0;
  bool satisfiable = true;
};

// Worked cases for size 1000: "bytes=0-499" gives 0..499, "bytes=500-" gives 500..999,
// "bytes=-200" gives 800..999 and "bytes=-2000" gives 0..999. "bytes=900-5000" is clamped to
// 900..999. "bytes=1000-" and "bytes=-0" are unsatisfiable, and "bytes=5-3" or any list with a
// comma yields nullopt.
std::optional<ByteRange> byteRange(std::string_view header, std::size_t size) {
  if (!header.starts_with("bytes=") || header.find(',') != std::string_view::npos) return std::nullopt;
  header.remove_prefix(6);
  const auto dash = header.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const auto number = [](std::string_view text) -> std::optional<std::size_t> {
    // At most 18 digits stay below 2^64, so stoull can neither overflow nor throw here.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string_view::npos) {
      return std::nullopt;
    }
    return std::stoull(std::string(text));
  };
  const auto from = number(header.substr(0, dash));
  const auto to = number(header.substr(dash + 1));
  ByteRange range;
  if (!from && to) {  // the last n bytes
    if (*to == 0) return ByteRange{0, 0, false};
    range.first = *to >= size ? 0 : size - *to;
    range.last = size - 1;
  } else if (from) {
    range.first = *from;
    range.last = to ? std::min(*to, size - 1) : size - 1;
    if (to && *to < *from) return std::nullopt;
  } else {
    return std::nullopt;
  }
  // An empty entity never has a satisfiable range.
  if (size == 0 || range.first >= size) return ByteRange{0, 0, false};
  return range;
}

}  // namespace

class Connection;

struct Server::Transport {
  Transport(const Server& server, ServerTuning tuning, std::size_t workers)
      : server(server), tuning(tuning), pool(workers, tuning.maxQueued) {}

  const Server& server;
  ServerTuning tuning;
  HandlerPool pool;
  std::unique_ptr<socket::AsioServer> listener;
  std::atomic<bool> stopping{false};
  // Streamed replies wait on this for their client to take what was sent.
  std::mutex sendMutex;
  std::condition_variable sent;
  std::mutex countMutex;
  std::size_t connections = 0;
  std::map<std::string, std::size_t> byPeer;

  bool admit(const std::string& peer) {
    std::lock_guard lock(countMutex);
    // The total and per-peer limits are checked and raised under one lock, so concurrent accepts
    // cannot both pass the last free slot.
    if (connections >= tuning.maxConnections || byPeer[peer] >= tuning.maxConnectionsPerPeer) return false;
    ++connections;
    ++byPeer[peer];
    return true;
  }
  // Called once from each Connection's destructor. Sockets refused at accept never build a
  // Connection, so they never release.
  void release(const std::string& peer) {
    std::lock_guard lock(countMutex);
    --connections;
    if (--byPeer[peer] == 0) byPeer.erase(peer);
  }
  void accept(asio::ip::tcp::socket socket);
};

// One client connection: reads a request at a time on the I/O thread, hands it to a
// worker, and writes what the worker queues. Requests on one connection run in turn.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(asio::ip::tcp::socket socket, Server::Transport& transport, std::string peer)
      : stream_(std::move(socket)), transport_(transport), peer_(std::move(peer)) {}
  // The destructor runs when the last shared_ptr goes, held either by a pending I/O handler or by
  // a posted or queued task.
  ~Connection() { transport_.release(peer_); }

  void start() { readHead(); }

  // Called from a worker: queues bytes for the client. With `wait`, blocks while too
  // much is unsent; false once the connection is gone.
  bool send(std::string bytes, bool wait) {
    // With `wait`, the call blocks until less than 1 MiB is unsent, the connection closes or the
    // server stops. If writeDeadline passes first, the connection is marked closed. unsent_ is
    // raised before the post, so bytes still in flight to the I/O thread count against the limit.
    std::unique_lock lock(transport_.sendMutex);
    if (wait) {
      const bool room = transport_.sent.wait_for(lock, transport_.tuning.writeDeadline, [this] {
        return closed_ || transport_.stopping || unsent_ < kMaxUnsentBytes;
      });
      if (!room) closed_ = true;
    }
    if (closed_ || transport_.stopping) return false;
    unsent_ += bytes.size();
    lock.unlock();
    // outbox_ is touched only on the I/O thread, so the bytes travel there by post. The captured
    // shared_ptr keeps the connection alive until then.
    asio::post(stream_.get_executor(), [self = shared_from_this(), bytes = std::move(bytes)]() mutable {
      self->outbox_.push_back(std::move(bytes));
      if (!self->writing_) self->writeNext();
    });
    return true;
  }

  // Called from a worker with a whole reply: queued and finished in one hand-off to
  // the I/O thread rather than two (a wake-up each under load).
  void reply(std::string bytes, bool keepAlive) {
    bool open = false;
    {
      std::lock_guard lock(transport_.sendMutex);
      // On a closed connection the bytes are dropped, but replyDone_ is still set, so the writer
      // sees the reply as finished and closes instead of waiting.
      open = !closed_ && !transport_.stopping;
      if (open) unsent_ += bytes.size();
    }
    asio::post(stream_.get_executor(),
               [self = shared_from_this(), bytes = std::move(bytes), keepAlive, open]() mutable {
                 if (open) self->outbox_.push_back(std::move(bytes));
                 self->replyDone_ = true;
                 self->keepAlive_ = keepAlive;
                 if (!self->writing_) self->writeNext();
               });
  }

  // Called from a worker once the whole reply is queued.
  void finish(bool keepAlive) {
    asio::post(stream_.get_executor(), [self = shared_from_this(), keepAlive] {
      self->replyDone_ = true;
      self->keepAlive_ = keepAlive;
      if (!self->writing_) self->writeNext();
    });
  }

  [[nodiscard]] bool open() {
    std::lock_guard lock(transport_.sendMutex);
    return !closed_ && !transport_.stopping;
  }

 private:
  void readHead() {
    // A fresh parser is needed for each request, and the body limit follows the server's payload
    // setting. headDeadline also bounds the idle wait between keep-alive requests.
    parser_.emplace();
    parser_->header_limit(kMaxHeadBytes);
    parser_->body_limit(transport_.server.payloadMaxLength());
    stream_.expires_after(transport_.tuning.headDeadline);
    bhttp::async_read_header(stream_, buffer_, *parser_,
                             [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onHead(ec); });
  }

  void onHead(beast::error_code ec) {
    // A head that states an oversized Content-Length is refused while the head is read, before any
    // body arrives.
    if (ec == bhttp::error::header_limit) return refuse(431);
    if (ec == bhttp::error::body_limit) return refuse(413);
    if (ec == bhttp::error::end_of_stream || ec) {
      // A timeout, a client that went away, or a head that is not HTTP: a malformed head
      // is answered before closing, the others just closed.
      if (ec.category() == bhttp::make_error_code(bhttp::error::bad_target).category() &&
          ec != bhttp::error::end_of_stream && ec != bhttp::error::partial_message) {
        return refuse(400);
      }
      return close();
    }
    const auto& request = parser_->get();
    if (request.target().size() > kMaxTargetBytes) return refuse(414);
    // This is checked explicitly so the 413 goes out before any body is read.
    if (const auto length = parser_->content_length(); length && *length > transport_.server.payloadMaxLength()) {
      return refuse(413);
    }
    if (bhttp::token_list(request[bhttp::field::expect]).exists("100-continue")) {
      // The interim reply is held in a shared_ptr so its buffer outlives the asynchronous write.
      // The body is read only after the write succeeds.
      auto interim = std::make_shared<std::string>("HTTP/1.1 100 Continue\r\n\r\n");
      asio::async_write(stream_, asio::buffer(*interim),
                        [self = shared_from_this(), interim](beast::error_code writeEc, std::size_t) {
                          if (writeEc) return self->close();
                          self->startBody();
                        });
      return;
    }
    startBody();
  }

  void startBody() {
    // The rate clock starts after the head and any 100 Continue, so slow head reading never counts
    // against the body.
    bodyStarted_ = Clock::now();
    bodyBytes_ = 0;
    readBody();
  }

  // The body arrives at no less than the minimum rate, after a second's grace.
  void readBody() {
    if (parser_->is_done()) return dispatch();
    // Each read may take 2 s plus 64 KiB at the minimum rate, in whole seconds. Example: a minimum
    // of 1024 B/s allows 1 + 1 + 64 = 66 s per read, and a minimum of 100000 B/s allows 2 s.
    // max(1, …) keeps a zero minimum from dividing by zero.
    const auto perRead =
        kBodyGrace + std::chrono::seconds(1) +
        std::chrono::seconds((64 << 10) / std::max<std::size_t>(1, transport_.tuning.minBodyBytesPerSecond));
    stream_.expires_after(perRead);
    bhttp::async_read_some(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t bytes) { self->onBody(ec, bytes); });
  }

  void onBody(beast::error_code ec, std::size_t bytes) {
    if (ec == bhttp::error::body_limit) return refuse(413);
    if (ec) return close();
    bodyBytes_ += bytes;
    const auto elapsed = Clock::now() - bodyStarted_;
    // The rate is averaged over the whole body so far. Example: with a minimum of 1024 B/s, 3000
    // bytes after 4 s is 750 B/s, and the connection closes without a reply.
    if (elapsed > kBodyGrace) {
      const double seconds = std::chrono::duration<double>(elapsed).count();
      if (static_cast<double>(bodyBytes_) / seconds < static_cast<double>(transport_.tuning.minBodyBytesPerSecond)) {
        return close();
      }
    }
    readBody();
  }

  void dispatch();

  // Runs on the I/O thread. The reply always ends the connection and lingers first. A 503 carries
  // the busy envelope; other statuses take their body from the error handler through
  // describeRefusal.
  void refuse(int status) {
    httplib::Response res;
    res.status = status;
    if (status == 503) {
      res.set_content(busyEnvelope(), "application/json; charset=utf-8");
    } else {
      transport_.server.describeRefusal(res);
    }
    const std::string body = res.body;
    outbox_.push_back(head(res, false, body.size()) + body);
    {
      std::lock_guard lock(transport_.sendMutex);
      unsent_ += outbox_.back().size();
    }
    replyDone_ = true;
    keepAlive_ = false;
    lingering_ = true;
    if (!writing_) writeNext();
  }

  // Only one write is ever in flight. When the outbox empties, the next step waits for replyDone_.
  // A keep-alive connection then reads its next head, and any pipelined bytes already in buffer_
  // feed the new parser.
  void writeNext() {
    if (outbox_.empty()) {
      writing_ = false;
      if (!replyDone_) return;
      replyDone_ = false;
      if (keepAlive_ && open()) return readHead();
      return lingering_ ? lingerClose() : close();
    }
    writing_ = true;
    // The bytes move into a shared_ptr so the buffer lives until the write completes.
    auto bytes = std::make_shared<std::string>(std::move(outbox_.front()));
    outbox_.pop_front();
    stream_.expires_after(transport_.tuning.writeDeadline);
    asio::async_write(stream_, asio::buffer(*bytes),
                      [self = shared_from_this(), bytes](beast::error_code ec, std::size_t) {
                        {
                          std::lock_guard lock(self->transport_.sendMutex);
                          // Each completed write lowers unsent_ and wakes workers blocked in send.
                          // This is what releases back-pressure, and on error it also lets them
                          // see the connection is closed.
                          self->unsent_ -= bytes->size();
                          if (ec) self->closed_ = true;
                        }
                        self->transport_.sent.notify_all();
                        if (ec) return self->close();
                        self->writeNext();
                      });
  }

  // After a refusal the client may still be sending: closing with unread bytes would reset
  // the connection and lose the reply, so the rest is read and dropped for a moment first.
  void lingerClose() {
    // Only the first call half-closes the connection and sets one 2 s deadline for the whole
    // drain. Later calls just keep reading 8 KiB at a time until EOF, an error or the deadline.
    if (drain_.empty()) {
      beast::error_code ignored;
      stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
      stream_.expires_after(std::chrono::seconds(2));
      drain_.resize(8192);
    }
    stream_.async_read_some(asio::buffer(drain_), [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) return self->close();
      self->lingerClose();
    });
  }

  void close() {
    {
      std::lock_guard lock(transport_.sendMutex);
      // Marking the connection closed and notifying lets any worker blocked in send return false
      // instead of waiting out writeDeadline. Shutdown errors are ignored because the socket may
      // already be gone.
      closed_ = true;
    }
    transport_.sent.notify_all();
    beast::error_code ignored;
    stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    stream_.close();
  }

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<bhttp::request_parser<bhttp::string_body>> parser_;
  Server::Transport& transport_;
  std::string peer_;
  Clock::time_point bodyStarted_;
  std::size_t bodyBytes_ = 0;
  // Touched on the I/O thread only.
  std::deque<std::string> outbox_;
  bool writing_ = false;
  bool replyDone_ = false;
  // Read only after replyDone_, so it always holds the value from the latest reply, finish or
  // refusal.
  bool keepAlive_ = true;
  bool lingering_ = false;
  std::string drain_;  // sized once lingering starts
  // Guarded by the transport's send mutex.
  std::size_t unsent_ = 0;
  bool closed_ = false;
};

namespace {

// The request as handlers know it.
httplib::Request toRequest(bhttp::request<bhttp::string_body>&& message, const asio::ip::tcp::socket& socket) {
  httplib::Request req;
  req.method = std::string(message.method_string());
  req.target = std::string(message.target());
  // HTTP/1.0 is kept apart; any other version is labelled HTTP/1.1.
  req.version = message.version() == 10 ? "HTTP/1.0" : "HTTP/1.1";
  for (const auto& field : message) req.headers.emplace(std::string(field.name_string()), std::string(field.value()));
  const std::string_view target = req.target;
  const auto query = target.find('?');
  req.path = decodeUrl(target.substr(0, query), false);
  if (query != std::string_view::npos) {
    std::multimap<std::string, std::string> values;
    parseQueryText(target.substr(query + 1), values);
    // Query parameters are parsed into a multimap first, so repeated keys keep every value.
    for (auto& [key, value] : values) req.params.emplace(key, value);
  }
  req.body = std::move(message.body());
  beast::error_code ec;
  const auto remote = socket.remote_endpoint(ec);
  // If the socket is already gone the address fields stay empty rather than failing the request.
  if (!ec) {
    req.remote_addr = remote.address().to_string();
    req.remote_port = remote.port();
  }
  const auto local = socket.local_endpoint(ec);
  if (!ec) {
    req.local_addr = local.address().to_string();
    req.local_port = local.port();
  }
  return req;
}

// Runs a content provider to its end, sending what it writes; false when it failed
// or the client went away.
bool sendProvided(Connection& connection, httplib::Response& res, std::size_t first, std::size_t length, bool chunked) {
  // offset counts the bytes written from `first`. In chunked mode each write is framed as hex
  // size, CRLF, data, CRLF, so 300 bytes go out as "12c\r\n" + data + "\r\n". Each send waits for
  // room, which slows a fast provider to the client's pace.
  std::size_t offset = first;
  bool done = false;
  httplib::DataSink sink;
  sink.write = [&](const char* data, std::size_t size) {
    if (size == 0) return true;
    std::string bytes(data, size);
    if (chunked) {
      char prefix[24];
      const int n = std::snprintf(prefix, sizeof prefix, "%zx\r\n", size);
      bytes = std::string(prefix, static_cast<std::size_t>(n)) + bytes + "\r\n";
    }
    offset += size;
    return connection.send(std::move(bytes), true);
  };
  sink.is_writable = [&] { return connection.open(); };
  sink.done = [&] { done = true; };
  const std::size_t end = first + length;
  // A fixed-length body loops until `end`, and each call asks for only the bytes still missing. A
  // chunked body loops until the provider calls done.
  while (chunked ? !done : offset < end) {
    const std::size_t before = offset;
    if (!res.content_provider_(offset, chunked ? 0 : end - offset, sink)) return false;
    if (!connection.open()) return false;
    // A provider that neither writes nor finishes would spin here.
    if (offset == before && !done) return false;
  }
  // The zero-length chunk ends a chunked body.
  if (chunked && !connection.send("0\r\n\r\n", true)) return false;
  return true;
}

}  // namespace

void Connection::dispatch() {
  // Runs on the I/O thread. keep_alive applies HTTP/1.0 and 1.1 defaults plus the Connection
  // header, and the socket's addresses are read here before the worker takes over.
  auto message = parser_->release();
  const bool keepAlive = message.keep_alive();
  auto req = std::make_shared<httplib::Request>(toRequest(std::move(message), stream_.socket()));
  auto self = shared_from_this();
  const bool queued = transport_.pool.tryPost([self, req, keepAlive] {
    httplib::Response res;
    const Server& server = self->transport_.server;
    server.dispatch(*req, res);
    const bool isHead = req->method == "HEAD";
    const std::string range = req->get_header_value("Range");
    // A fixed-length provider's head is sent first without waiting, and the body follows through
    // sendProvided. A HEAD request gets the head alone.
    if (res.content_provider_) {
      std::size_t first = 0;
      std::size_t length = res.content_length_;
      std::optional<std::size_t> headLength;
      const bool chunked = res.is_chunked_content_provider_;
      if (!chunked) {
        if (const auto wanted = byteRange(range, length); wanted && res.status == 200) {
          if (!wanted->satisfiable) {
            res.status = 416;
            res.set_header("Content-Range", "bytes */" + std::to_string(length));
            return self->reply(head(res, keepAlive, 0), keepAlive);
          }
          res.status = 206;
          res.set_header("Content-Range", "bytes " + std::to_string(wanted->first) + "-" +
                                              std::to_string(wanted->last) + "/" + std::to_string(length));
          first = wanted->first;
          length = wanted->last - wanted->first + 1;
        }
        headLength = length;
      }
      if (!self->send(head(res, keepAlive, headLength), false)) return;
      if (isHead) return self->finish(keepAlive);
      res.content_provider_success_ = sendProvided(*self, res, first, length, chunked);
      // The head is already out, so a failed body cannot be followed by another request and the
      // connection ends after what was queued.
      if (!res.content_provider_success_) return self->finish(false);
      return self->finish(keepAlive);
    }
    // For an in-memory body an unsatisfiable range leaves the full 200 reply. A HEAD request skips
    // range handling and gets the full length with no bytes.
    if (const auto wanted = byteRange(range, res.body.size()); wanted && res.status == 200 && !isHead) {
      if (wanted->satisfiable) {
        res.status = 206;
        res.set_header("Content-Range", "bytes " + std::to_string(wanted->first) + "-" + std::to_string(wanted->last) +
                                            "/" + std::to_string(res.body.size()));
        res.body = res.body.substr(wanted->first, wanted->last - wanted->first + 1);
      }
    }
    std::string bytes = head(res, keepAlive, res.body.size());
    if (!isHead) bytes += res.body;
    self->reply(std::move(bytes), keepAlive);
  });
  // When the worker queue is full, the I/O thread answers at once with the busy 503 and closes.
  if (!queued) refuse(503);
}

void Server::Transport::accept(asio::ip::tcp::socket socket) {
  beast::error_code ec;
  const auto remote = socket.remote_endpoint(ec);
  // A socket whose peer is already gone is dropped, and it closes when it goes out of scope.
  if (ec) return;
  std::string peer = remote.address().to_string();
  socket.set_option(asio::ip::tcp::no_delay(true), ec);
  // The socket is made non-blocking, so a slow client cannot hold up the accept path; whatever
  // cannot be written at once is dropped.
  if (stopping || !admit(peer)) {
    // Too many connections: a short 503, written without waiting, then closed.
    httplib::Response res;
    res.status = 503;
    const std::string body = busyEnvelope();
    res.set_header("Content-Type", "application/json; charset=utf-8");
    const std::string bytes = head(res, false, body.size()) + body;
    socket.non_blocking(true, ec);
    asio::write(socket, asio::buffer(bytes), ec);
    socket.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
    return;
  }
  // The Connection keeps itself alive through the shared_ptrs its pending handlers capture.
  std::make_shared<Connection>(std::move(socket), *this, std::move(peer))->start();
}

Server::Server() = default;

Server::~Server() { stop(); }

void Server::add(std::vector<Route>& table, const std::string& pattern, Handler handler, ReaderHandler readerHandler) {
  // The regex is compiled once, at registration. Routes are tried in registration order and the
  // first full match wins.
  table.push_back({std::regex(pattern), std::move(handler), std::move(readerHandler)});
}

void Server::onGet(const std::string& pattern, Handler handler) { add(get_, pattern, std::move(handler), {}); }
void Server::onPost(const std::string& pattern, Handler handler) { add(post_, pattern, std::move(handler), {}); }
void Server::onPost(const std::string& pattern, ReaderHandler handler) { add(post_, pattern, {}, std::move(handler)); }
void Server::onPut(const std::string& pattern, Handler handler) { add(put_, pattern, std::move(handler), {}); }
void Server::onDelete(const std::string& pattern, Handler handler) { add(delete_, pattern, std::move(handler), {}); }

bool Server::route(httplib::Request& req, httplib::Response& res) const {
  const std::vector<Route>* table = nullptr;
  // HEAD shares the GET table. Other methods find no table and become 404; OPTIONS is normally
  // answered earlier by the pre-routing hook.
  if (req.method == "GET" || req.method == "HEAD") table = &get_;
  if (req.method == "POST") table = &post_;
  if (req.method == "PUT") table = &put_;
  if (req.method == "DELETE") table = &delete_;
  if (!table) return false;
  const std::string contentType = req.get_header_value("Content-Type");
  for (const auto& route : *table) {
    if (!std::regex_match(req.path, req.matches, route.pattern)) continue;
    // A reader route gets the body that was already read. The plain reader hands it over in one
    // call, and the multipart reader parses it and feeds each part's header and then its content.
    // req.matches still holds the captures for the route's wrapper.
    if (route.readerHandler) {
      const httplib::ContentReader reader(
          [&req](const httplib::ContentReceiver& receiver) { return receiver(req.body.data(), req.body.size()); },
          [&req, &contentType](const httplib::MultipartContentHeader& header,
                               const httplib::ContentReceiver& receiver) {
            auto parts = parseMultipart(contentType, req.body);
            if (!parts) return false;
            for (const auto& part : *parts) {
              if (!header(part) || !receiver(part.content.data(), part.content.size())) return false;
            }
            return true;
          });
      route.readerHandler(req, res, reader);
      return true;
    }
    // For plain handlers, form fields are added to the query params, and a multimap keeps both
    // values on a clash. An unparsable multipart body is answered 400 without calling the handler.
    if (contentType.starts_with("application/x-www-form-urlencoded")) {
      std::multimap<std::string, std::string> values;
      parseQueryText(req.body, values);
      for (auto& [key, value] : values) req.params.emplace(key, value);
    } else if (req.is_multipart_form_data()) {
      auto parts = parseMultipart(contentType, req.body);
      if (!parts) {
        res.status = 400;
        return true;
      }
      for (auto& part : *parts) req.files.emplace(part.name, std::move(part));
    }
    route.handler(req, res);
    return true;
  }
  return false;
}

void Server::dispatch(httplib::Request& req, httplib::Response& res) const {
  try {
    if (preRouting_ && preRouting_(req, res) == HookResult::Handled) {
      // cpp-httplib's Response starts with status -1, meaning no status was set, so a hook or
      // route that sets none answers 200.
      if (res.status == -1) res.status = 200;
    } else if (route(req, res)) {
      if (res.status == -1) res.status = 200;
    } else {
      res.status = 404;
    }
  } catch (...) {
    // The response is reset so no partial headers or body from the failed handler escape. The
    // error handler does not run after an exception.
    res = httplib::Response();
    res.status = 500;
    if (exceptionHandler_) exceptionHandler_(req, res, std::current_exception());
    return;
  }
  // Runs for every status of 400 and up, including statuses a route set itself.
  if (res.status >= 400 && errorHandler_) errorHandler_(req, res);
}

void Server::describeRefusal(httplib::Response& res) const {
  // The empty request has an empty method, so the error handler's OPTIONS check never skips a
  // refusal.
  if (errorHandler_) errorHandler_(httplib::Request(), res);
}

std::expected<std::uint16_t, std::string> Server::start(const std::string& host, std::uint16_t port) {
  ServerTuning tuning = tuning_;
  // A maxConnections of 0 means it is derived from the descriptor limit. Example: a soft limit of
  // 1024 gives 896, 200 gives 100, and an unlimited one gives 65408.
  if (tuning.maxConnections == 0) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    // Descriptors for the database, files and outside fetches stay free.
    const auto available = limit.rlim_cur == RLIM_INFINITY ? 65536 : static_cast<std::size_t>(limit.rlim_cur);
    tuning.maxConnections = available > 256 ? available - 128 : available / 2;
  }
  const std::size_t workers =
      tuning.workers != 0 ? tuning.workers : std::max<std::size_t>(8, 6 * std::thread::hardware_concurrency());
  // The transport must exist before the listener, because the accept callback uses it; a listen
  // failure drops it again.
  transport_ = std::make_unique<Transport>(*this, tuning, workers);
  Transport* transport = transport_.get();
  auto listener = socket::AsioServer::create(
      host, port, [transport](asio::ip::tcp::socket socket) { transport->accept(std::move(socket)); });
  if (!listener) {
    transport_.reset();
    return std::unexpected("cannot listen on " + host + ":" + std::to_string(port));
  }
  transport_->listener = std::move(*listener);
  // The port the listener reports is returned, which may differ from the one requested.
  return transport_->listener->port();
}

void Server::stop() {
  // A second stop, or one after a failed start, does nothing; the destructor relies on this.
  if (!transport_) return;
  transport_->stopping = true;
  // Waking waiters lets workers blocked in send see `stopping` and return false, instead of
  // waiting out writeDeadline while the pool stops.
  transport_->sent.notify_all();
  transport_->listener->stop();
  transport_->pool.stop();
  // Connections still held by queued I/O go with the listener, while the counts they
  // give back still exist.
  transport_->listener.reset();
  transport_.reset();
}

}  // namespace vantu::http
