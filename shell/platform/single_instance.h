#pragma once
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vantu::shell {

enum class InstanceError {
  NoRunningInstance,  // nobody listens on the channel
  ChannelBusy,        // another process holds the channel but is not listening yet
  WriteFailed,
  ChannelUnusable,  // the channel's place cannot be created or bound
};

[[nodiscard]] std::string_view describe(InstanceError e);

// Hands `text` (one line, sent with a trailing "\n") to the running instance and lets it take
// the foreground. NoRunningInstance means this process should become the running instance.
[[nodiscard]] std::expected<void, InstanceError> forwardToRunningInstance(std::string_view identifier,
                                                                          std::string_view text);

// The running instance's end of the channel, named after the application identifier. Claiming
// binds it at once, so launches made while the window is still being built queue up; texts are
// delivered only after start_listening.
class InstanceChannel {
 public:
  using Handler = std::function<void(std::string text)>;

  [[nodiscard]] static std::expected<std::unique_ptr<InstanceChannel>, InstanceError> claim(
      std::string_view identifier);
  ~InstanceChannel();

  InstanceChannel(const InstanceChannel&) = delete;
  InstanceChannel& operator=(const InstanceChannel&) = delete;

  // Starts the listener thread: one text per connection, handed over in arrival order on that thread.
  void startListening(Handler handler);

  struct Impl;

 private:
  explicit InstanceChannel(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace vantu::shell
