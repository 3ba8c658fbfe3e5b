// The in-process publisher of library events: endpoints that save cards publish,
// the event socket subscribes and forwards each event to its user's connections.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vantu::socket {

struct LibraryEvent {
  std::int64_t userId = 0;
  std::string name;
  nlohmann::json payload;
  // The hashed session token that caused it; the connections of that session skip it,
  // since the window that saved already shows the card. Empty for saves without a session.
  std::string sourceSession;
};

class EventHub {
 public:
  using Subscriber = std::function<void(const LibraryEvent&)>;

  // Subscribers are called on the publishing thread and must not block.
  void subscribe(Subscriber subscriber);
  void publish(const LibraryEvent& event) const;

 private:
  mutable std::mutex mutex_;
  std::vector<Subscriber> subscribers_;
};

}  // namespace vantu::socket
