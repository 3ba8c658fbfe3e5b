#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace vantu::shell {

// What is remembered of a window between runs. Size is the inner size, position the outer
// position, both in physical pixels.
struct WindowState {
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
  bool maximized = false;
  bool visible = true;
  bool decorated = false;
  bool fullscreen = false;

  bool operator==(const WindowState&) const = default;
};

// Window states keyed by window label, as read from and written to ".window-state".
class WindowStateCache {
 public:
  // A missing, unreadable or corrupt file gives an empty cache; a malformed entry is skipped.
  static WindowStateCache load(const std::filesystem::path& file);

  std::optional<WindowState> get(const std::string& label) const;
  void put(const std::string& label, const WindowState& state);

  // Writes the cache, creating the directory; returns false when that fails.
  [[nodiscard]] bool save(const std::filesystem::path& file) const;

 private:
  std::map<std::string, WindowState> states_;
};

}  // namespace vantu::shell
