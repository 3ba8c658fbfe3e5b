/*
 * Keeps fixed-window failure counts in two maps, one keyed by address and one by peer, all under
 * one mutex. admits needs both keys under their limits, failed counts against both, and succeeded
 * forgets only the address.
 */
#include "auth/sign_in_throttle.h"

#include <iterator>

namespace vantu::auth {

bool SignInThrottle::admits(std::string_view address, std::string_view peer, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  return under(byAddress_, address, limits_.perAddress, now) && under(byPeer_, peer, limits_.perPeer, now);
}

void SignInThrottle::failed(std::string_view address, std::string_view peer, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  count(byAddress_, address, now);
  count(byPeer_, peer, now);
}

void SignInThrottle::succeeded(std::string_view address) {
  std::lock_guard lock(mutex_);
  byAddress_.erase(std::string(address));
}

bool SignInThrottle::under(const Counts& counts, std::string_view key, int limit, Clock::time_point now) const {
  const auto found = counts.find(std::string(key));
  // Admitted when the key is unseen, its window has ended, or it is still below the limit.
  // Example: with perAddress 10, the tenth failure makes failures 10, which refuses that address
  // until the window's start plus 15 minutes.
  return found == counts.end() || now - found->second.start >= limits_.window || found->second.failures < limit;
}

void SignInThrottle::count(Counts& counts, std::string_view key, Clock::time_point now) {
  auto found = counts.find(std::string(key));
  if (found == counts.end()) {
    // At the key limit, expired windows are dropped first. If the map is still full, this failure
    // goes uncounted.
    if (counts.size() >= limits_.maxKeys) {
      for (auto it = counts.begin(); it != counts.end();) {
        it = now - it->second.start >= limits_.window ? counts.erase(it) : std::next(it);
      }
      if (counts.size() >= limits_.maxKeys) return;
    }
    found = counts.emplace(std::string(key), Window{now, 0}).first;
  } else if (now - found->second.start >= limits_.window) {
    // An ended window restarts at now with zero failures, and the increment below makes it 1.
    found->second = Window{now, 0};
  }
  ++found->second.failures;
}

}  // namespace vantu::auth
