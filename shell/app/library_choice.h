#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantu::shell {

// The page talks to a service origin with the session token, so only a bare http(s) origin is one:
// scheme, host and port, nothing else.
[[nodiscard]] bool isServiceOrigin(std::string_view text);

// Another Vantu service the user connected the app to, instead of its own library.
struct RemoteLibrary {
  std::string serviceOrigin;
  std::string socketOrigin;  // its event socket
  bool operator==(const RemoteLibrary&) const = default;
};

// The user's choice of library, kept beside the window state so the next start opens the same one.
// No file (or one that no longer reads as a choice) means the app's own library.
class LibraryChoice {
 public:
  explicit LibraryChoice(std::filesystem::path file) : file_(std::move(file)) {}

  [[nodiscard]] std::optional<RemoteLibrary> remote() const;
  // Both return false when the file cannot be written or removed.
  [[nodiscard]] bool connect(const RemoteLibrary& library) const;
  [[nodiscard]] bool useLocal() const;

 private:
  std::filesystem::path file_;
};

}  // namespace vantu::shell
