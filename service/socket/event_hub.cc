/*
 * Keeps a locked list of subscriber callbacks and calls each, in subscription order, for every
 * published event.
 */
#include "socket/event_hub.h"

namespace vantu::socket {

void EventHub::subscribe(Subscriber subscriber) {
  std::lock_guard lock(mutex_);
  subscribers_.push_back(std::move(subscriber));
}

void EventHub::publish(const LibraryEvent& event) const {
  std::lock_guard lock(mutex_);
  for (const auto& subscriber : subscribers_) subscriber(event);
}

}  // namespace vantu::socket
