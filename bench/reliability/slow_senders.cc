// Slow senders: connections that send one header byte every two seconds, while
// a probe asks /c/api/health once a second with a 3 s limit. Prints how many
// probes were answered before, during and after the slow connections, and the slowest.
//
//   vantu-reliability-slow-senders --service PATH [--connections 8] [--seconds 30] [--data DIR]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <algorithm>

#include <atomic>
#include <cstring>
#include <iostream>
#include <vector>

#include "service_process.h"

using namespace vantu::reliability;

namespace {

struct Probes {
  int answered = 0, total = 0;
  double slowestMs = 0;  // of the answered ones
};

// A new client for each probe makes every probe open its own connection, bounded by 3 s to connect
// and 3 s to read.
Probes probe(const ServiceProcess& service, int seconds) {
  Probes p;
  for (int i = 0; i < seconds; ++i) {
    httplib::Client client("127.0.0.1", service.port());
    client.set_connection_timeout(3, 0);
    client.set_read_timeout(3, 0);
    const auto start = std::chrono::steady_clock::now();
    auto reply = client.Get("/c/api/health");
    ++p.total;
    const auto spent = std::chrono::steady_clock::now() - start;
    if (reply && reply->status == 200) {
      ++p.answered;
      p.slowestMs = std::max(p.slowestMs, std::chrono::duration<double, std::milli>(spent).count());
    }
    // The rest of the second is slept, so there is about one probe per second; a probe taking
    // longer than a second is followed at once by the next.
    if (spent < std::chrono::seconds(1)) std::this_thread::sleep_for(std::chrono::seconds(1) - spent);
  }
  return p;
}

// Returns the connected socket, or -1 if the connection is refused.
int connectTo(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

int main(int argc, char** argv) {
  std::string program;
  std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "vantu-slow-senders";
  int connections = 8, seconds = 30;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--service")) program = argv[i + 1];
    if (!std::strcmp(argv[i], "--connections")) connections = std::stoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--seconds")) seconds = std::stoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--data")) dataDir = argv[i + 1];
  }
  if (program.empty()) {
    std::cerr << "usage: vantu-reliability-slow-senders --service PATH [--connections N] [--seconds N]\n";
    return 2;
  }
  std::filesystem::remove_all(dataDir);
  ServiceProcess service(program, dataDir);
  // Five probes before any slow connection give the baseline.
  const auto before = probe(service, 5);

  std::atomic<bool> sending = true;
  std::vector<std::jthread> senders;
  for (int c = 0; c < connections; ++c) {
    senders.emplace_back([&] {
      const int fd = connectTo(service.port());
      if (fd < 0) return;
      // The header line is never finished: once i passes the last index, the clamp keeps sending
      // its final byte, a space.
      const std::string request = "GET /c/api/health HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
      for (std::size_t i = 0; sending; ++i) {
        const char byte = request[std::min(i, request.size() - 1)];
        // MSG_NOSIGNAL makes a connection closed by the service a failed send rather than SIGPIPE,
        // and that failure ends the sender.
        if (send(fd, &byte, 1, MSG_NOSIGNAL) != 1) break;
        // Twenty 100 ms pauses make the two seconds between bytes, and clearing sending stops a
        // sender within 100 ms.
        for (int t = 0; t < 20 && sending; ++t) pause(100);
      }
      close(fd);
    });
  }
  // The senders get half a second to connect before the probes during them start.
  pause(500);
  const auto during = probe(service, seconds);
  sending = false;
  // Clearing the vector joins every sender, so all slow sockets are closed before the after
  // probes.
  senders.clear();
  const auto after = probe(service, 5);
  std::printf("%d slow connections\n", connections);
  std::printf("health probes answered: before %d/%d, during %d/%d, after %d/%d\n", before.answered, before.total,
              during.answered, during.total, after.answered, after.total);
  std::printf("slowest answered probe: before %.1f ms, during %.1f ms, after %.1f ms\n", before.slowestMs,
              during.slowestMs, after.slowestMs);
  std::filesystem::remove_all(dataDir);
  return 0;
}
