// A vantu-service program started for a measurement: serve on a free loopback
// port over a data directory, with its process at hand for kill -9 and for
// reading its resident memory.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "auth/credentials.h"

extern char** environ;

namespace vantu::reliability {

class ServiceProcess {
 public:
  ServiceProcess(const std::string& program, const std::filesystem::path& dataDir) {
    // A service that closes a connection while a large body is still being sent
    // must not end the measuring program.
    signal(SIGPIPE, SIG_IGN);
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string data = dataDir.string();
    const char* argv[] = {program.c_str(), "serve", "--data", data.c_str(), "--listen", "127.0.0.1:0", nullptr};
    const int failed = posix_spawn(&pid_, program.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (failed) throw std::runtime_error("cannot start " + program);
    // The first line of standard output is the bound address.
    std::string line;
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    const auto colon = line.rfind(':');
    if (colon == std::string::npos) throw std::runtime_error("the service did not start: " + line);
    port_ = std::stoi(line.substr(colon + 1));
  }
  ~ServiceProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  [[nodiscard]] int port() const { return port_; }
  [[nodiscard]] httplib::Client client() const {
    httplib::Client c("127.0.0.1", port_);
    c.set_read_timeout(120, 0);
    c.set_tcp_nodelay(true);  // a POST's body must not wait for the delayed ACK of its headers
    return c;
  }

  void kill9() {
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  // Resident memory now and its peak since start (or since resetPeak), in MiB.
  [[nodiscard]] double residentMiB() const { return statusKb("VmRSS:") / 1024.0; }
  [[nodiscard]] double peakMiB() const { return statusKb("VmHWM:") / 1024.0; }
  void resetPeak() const { std::ofstream("/proc/" + std::to_string(pid_) + "/clear_refs") << "5"; }

 private:
  [[nodiscard]] long statusKb(const std::string& field) const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.starts_with(field)) return std::stol(line.substr(field.size()));
    }
    return 0;
  }

  pid_t pid_ = -1;
  int port_ = 0;
};

// Signs an address up by code (read from the outbox, as no mail server is set)
// and, with `password`, sets it as the first password; returns the session token.
inline std::string signUp(httplib::Client& client, const std::filesystem::path& dataDir, const std::string& email,
                          const std::string& password = "") {
  client.Post("/c/api/quickLogin/code", httplib::Params{{"email", email}});
  std::string code;
  for (const auto& entry : std::filesystem::directory_iterator(dataDir / "outbox")) {
    if (entry.path().filename().string().find(email) == std::string::npos) continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const auto at = text.find("code is ");
    if (at != std::string::npos) code = text.substr(at + 8, 4);
  }
  auto reply = client.Post("/c/api/quickLogin", httplib::Params{{"email", email}, {"code", code}});
  if (!reply) throw std::runtime_error("no answer to the sign-up of " + email);
  const std::string token = nlohmann::json::parse(reply->body)["data"].value("token", "");
  if (token.empty()) throw std::runtime_error("cannot sign up " + email + ": " + reply->body);
  if (!password.empty()) {
    client.Post("/c/api/password/new", httplib::Headers{{"Authorization", token}},
                httplib::Params{{"password", auth::md5Hex(password)}});
  }
  return token;
}

inline void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace vantu::reliability
