// Single instance over a Unix socket in the user's runtime directory. A lock file decides who
// owns the channel, so a stale socket left by a crash is replaced and two first launches never
// both become the running instance.
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/single_instance.h"

namespace vantu::shell {
namespace {

namespace fs = std::filesystem;

// Each recv reads at most this many bytes; a longer line is assembled over several reads in
// serveOne.
constexpr std::size_t kReadBufferSize = 8 * 1024;
constexpr std::size_t kMaxLine = 1024 * 1024;  // a link is short; refuse to buffer without end

// Move-only owner of a descriptor, where -1 means empty; reset closes any descriptor it holds
// before taking the new one, so default-built and moved-from objects close nothing.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  Fd& operator=(Fd&& o) noexcept {
    if (this != &o) reset(std::exchange(o.fd_, -1));
    return *this;
  }
  ~Fd() { reset(); }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

// The runtime directory when it is ours, else a private folder under the temp directory.
std::expected<fs::path, InstanceError> channelDir(std::string_view identifier) {
  uid_t uid = ::getuid();
  // A folder counts as private only if lstat sees a real directory, not a symlink to one, owned by
  // this user with no group or other permission bits; mode 0700 passes, 0750 fails.
  auto privateDir = [uid](const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid && (st.st_mode & 077) == 0;
  };
  // The runtime directory is used only when it is set to an absolute path that passes the check;
  // otherwise the temp fallback below is used.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/' && privateDir(runtime))
    return fs::path(runtime);

  const char* tmp = std::getenv("TMPDIR");
  // TMPDIR is used only if it is absolute, else /tmp; the folder is named identifier-uid, for
  // example identifier-1000 for uid 1000.
  fs::path dir = fs::path(tmp && *tmp == '/' ? tmp : "/tmp") / (std::string(identifier) + "-" + std::to_string(uid));
  // An existing folder is accepted here only to be checked below, so one made by another user, or
  // with open permissions, is refused rather than used.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return std::unexpected(InstanceError::ChannelUnusable);
  if (!privateDir(dir)) {
    spdlog::error("{} is not a private directory of this user", dir.string());
    return std::unexpected(InstanceError::ChannelUnusable);
  }
  return dir;
}

std::expected<sockaddr_un, InstanceError> socketAddress(const fs::path& path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // sun_path must hold the path plus its terminating NUL, so a path of sizeof(sun_path) bytes or
  // more is refused rather than truncated; the copy below includes the NUL.
  if (path.native().size() >= sizeof(addr.sun_path)) return std::unexpected(InstanceError::ChannelUnusable);
  std::memcpy(addr.sun_path, path.c_str(), path.native().size() + 1);
  return addr;
}

// The lock file sits beside the socket; only its flock matters, never its contents, and a failed
// open yields an empty Fd.
Fd openLock(const fs::path& dir, std::string_view identifier) {
  auto path = dir / (std::string(identifier) + ".lock");
  return Fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
}

// Loops because send may write less than asked; EINTR retries, MSG_NOSIGNAL turns a closed peer
// into an error instead of SIGPIPE, and a zero or negative result fails.
bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

// The trailing return covers values outside the listed enumerators, for which the switch returns
// nothing.
std::string_view describe(InstanceError e) {
  switch (e) {
    case InstanceError::NoRunningInstance:
      return "no running instance";
    case InstanceError::ChannelBusy:
      return "the running instance is still starting";
    case InstanceError::WriteFailed:
      return "writing to the running instance failed";
    case InstanceError::ChannelUnusable:
      return "the single-instance channel cannot be created";
  }
  return "unknown";
}

// Connects to the socket at dir/identifier and sends the text plus a newline; when connect fails,
// a probe of the lock tells a starting instance apart from none.
std::expected<void, InstanceError> forwardToRunningInstance(std::string_view identifier, std::string_view text) {
  auto dir = channelDir(identifier);
  if (!dir) return std::unexpected(dir.error());
  auto addr = socketAddress(*dir / identifier);
  if (!addr) return std::unexpected(addr.error());

  Fd sock(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!sock) return std::unexpected(InstanceError::ChannelUnusable);
  if (::connect(sock.get(), reinterpret_cast<const sockaddr*>(&*addr), sizeof(*addr)) != 0) {
    // Nobody listens: either no instance runs, or one holds the lock and is about to bind.
    Fd lock = openLock(*dir, identifier);
    // A lock held elsewhere means an instance exists but has not bound yet, so ChannelBusy; if
    // this probe gets the lock, closing `lock` on return frees it for this process to claim, and a
    // lock file that cannot be opened counts as no instance.
    if (lock && ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
      return std::unexpected(InstanceError::ChannelBusy);
    return std::unexpected(InstanceError::NoRunningInstance);
  }
  std::string line(text);
  line += '\n';
  if (!writeAll(sock.get(), line)) return std::unexpected(InstanceError::WriteFailed);
  return {};
}

// Holds the lock for the channel's lifetime, so no second process can claim while this object
// lives; the Fd members close everything when it is destroyed.
struct InstanceChannel::Impl {
  Fd lock;
  Fd listener;
  Fd stop;  // eventfd that wakes the listener thread for shutdown
  fs::path socketPath;
  std::thread thread;

  void serve(const Handler& handler) const;
  void serveOne(int conn, const Handler& handler) const;
};

InstanceChannel::InstanceChannel(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Wakes the listener through the eventfd and joins it before unlinking the socket; if
// startListening was never called, it only unlinks.
InstanceChannel::~InstanceChannel() {
  if (impl_->thread.joinable()) {
    uint64_t one = 1;
    (void)!::write(impl_->stop.get(), &one, sizeof one);
    impl_->thread.join();
  }
  ::unlink(impl_->socketPath.c_str());
}

// The lock is taken before the stale socket is unlinked and rebound, so only the lock holder ever
// removes or replaces the socket file; any failure returns before a channel exists, and the Fds
// close on the way out.
std::expected<std::unique_ptr<InstanceChannel>, InstanceError> InstanceChannel::claim(std::string_view identifier) {
  auto dir = channelDir(identifier);
  if (!dir) return std::unexpected(dir.error());
  auto impl = std::make_unique<Impl>();
  impl->socketPath = *dir / identifier;
  auto addr = socketAddress(impl->socketPath);
  if (!addr) return std::unexpected(addr.error());

  impl->lock = openLock(*dir, identifier);
  if (!impl->lock) return std::unexpected(InstanceError::ChannelUnusable);
  if (::flock(impl->lock.get(), LOCK_EX | LOCK_NB) != 0)
    return std::unexpected(errno == EWOULDBLOCK ? InstanceError::ChannelBusy : InstanceError::ChannelUnusable);

  ::unlink(impl->socketPath.c_str());  // left behind by an instance that did not exit cleanly
  impl->listener = Fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  impl->stop = Fd(::eventfd(0, EFD_CLOEXEC));
  // A backlog of 64 lets connections made before startListening wait in the kernel until the
  // thread accepts them.
  if (!impl->listener || !impl->stop ||
      ::bind(impl->listener.get(), reinterpret_cast<const sockaddr*>(&*addr), sizeof(*addr)) != 0 ||
      ::listen(impl->listener.get(), 64) != 0) {
    spdlog::error("Cannot bind {}: {}", impl->socketPath.string(), std::strerror(errno));
    return std::unexpected(InstanceError::ChannelUnusable);
  }
  return std::unique_ptr<InstanceChannel>(new InstanceChannel(std::move(impl)));
}

void InstanceChannel::startListening(Handler handler) {
  // The thread holds the raw Impl pointer; it stays valid because the destructor joins the thread
  // before impl_ is freed.
  impl_->thread = std::thread([impl = impl_.get(), handler = std::move(handler)] { impl->serve(handler); });
}

// Waits in poll on both the listener and the stop eventfd; a stop signal ends the loop even when a
// connection is also pending, and connections are served one at a time on this thread.
void InstanceChannel::Impl::serve(const Handler& handler) const {
  for (;;) {
    pollfd fds[2] = {{listener.get(), POLLIN, 0}, {stop.get(), POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      spdlog::error("Incoming connection failed: {}", std::strerror(errno));
      return;
    }
    if (fds[1].revents) return;
    Fd conn(::accept4(listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!conn) {
      spdlog::warn("Incoming connection failed: {}", std::strerror(errno));
      continue;
    }
    ucred peer{};
    socklen_t len = sizeof peer;
    // SO_PEERCRED gives the connecting process's uid; a connection from another user is closed
    // unread when `conn` goes out of scope at continue.
    if (::getsockopt(conn.get(), SOL_SOCKET, SO_PEERCRED, &peer, &len) != 0 || peer.uid != ::getuid()) {
      spdlog::warn("Incoming connection failed: sender is not this user");
      continue;
    }
    serveOne(conn.get(), handler);
  }
}

// Calls the handler exactly once per connection, after the first newline, end of stream, a read
// error or timeout, or more than kMaxLine bytes; text after the newline is dropped, a partial read
// is still handed over, and an overlong line is handed over as empty.
void InstanceChannel::Impl::serveOne(int conn, const Handler& handler) const {
  // A sender that connects and stalls must not hold up later launches.
  timeval timeout{.tv_sec = 2, .tv_usec = 0};
  ::setsockopt(conn, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);

  std::string line;
  char buf[kReadBufferSize];
  for (;;) {
    ssize_t n = ::recv(conn, buf, sizeof buf, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      spdlog::warn("Error reading incoming connection: {}", std::strerror(errno));
      break;
    }
    if (n == 0) break;
    line.append(buf, static_cast<std::size_t>(n));
    if (auto nl = line.find('\n'); nl != std::string::npos) {
      // Keeps only the text before the newline; for "vantu:x\nrest" the handler gets "vantu:x".
      line.resize(nl);
      break;
    }
    if (line.size() > kMaxLine) {
      spdlog::warn("Error reading incoming connection: line longer than {} bytes", kMaxLine);
      line.clear();
      break;
    }
  }
  // The handler runs on the listener thread; any move to another thread is up to the handler.
  handler(std::move(line));
}

}  // namespace vantu::shell
