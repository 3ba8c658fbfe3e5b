// A test's own web server on loopback, already listening when the test goes on: stopping a server
// whose thread has not begun to listen leaves that thread waiting for good.
#pragma once

#include <chrono>
#include <thread>

#include <httplib.h>

namespace vantu::testing {

[[nodiscard]] inline std::thread listenInBackground(httplib::Server& server) {
  std::thread thread([&server] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return thread;
}

}  // namespace vantu::testing
