#pragma once
#include <filesystem>

namespace vantu::shell {

// Whether the user signed out of the app. While it is set the host stops handing the local owner's
// session to the interface at start, so a restart after signing out stays signed out. Kept as a
// file beside the window state; its presence is the flag.
class SignedOutFlag {
 public:
  explicit SignedOutFlag(std::filesystem::path file) : file_(std::move(file)) {}

  [[nodiscard]] bool isSet() const;
  // Both return false when the file cannot be written or removed.
  [[nodiscard]] bool set() const;
  [[nodiscard]] bool clear() const;

 private:
  std::filesystem::path file_;
};

}  // namespace vantu::shell
