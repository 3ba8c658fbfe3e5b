// Failed password sign-ins counted per address and per peer in fixed windows:
// past its limit an address or peer is refused until its window ends, so
// guessing costs time and the Argon2 queue stays short.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vantu::auth {

struct ThrottleLimits {
  int perAddress = 10;
  int perPeer = 100;
  std::chrono::seconds window{15 * 60};
  // Past this many remembered keys new ones go uncounted rather than grow memory.
  std::size_t maxKeys = 50000;
};

class SignInThrottle {
 public:
  using Clock = std::chrono::steady_clock;
  explicit SignInThrottle(ThrottleLimits limits = {}) : limits_(limits) {}

  [[nodiscard]] bool admits(std::string_view address, std::string_view peer, Clock::time_point now = Clock::now());
  void failed(std::string_view address, std::string_view peer, Clock::time_point now = Clock::now());
  // The right password clears the address (not the peer: one peer may try many addresses).
  void succeeded(std::string_view address);

 private:
  struct Window {
    Clock::time_point start;
    int failures = 0;
  };
  using Counts = std::unordered_map<std::string, Window>;

  [[nodiscard]] bool under(const Counts& counts, std::string_view key, int limit, Clock::time_point now) const;
  void count(Counts& counts, std::string_view key, Clock::time_point now);

  ThrottleLimits limits_;
  std::mutex mutex_;
  Counts byAddress_;
  Counts byPeer_;
};

}  // namespace vantu::auth
