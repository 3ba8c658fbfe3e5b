#pragma once
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "window/window_state.h"

namespace vantu::shell {

// The library service the interface talks to.
struct LibraryRuntime {
  std::optional<std::string> serviceOrigin;  // handed to the page as window.__VANTU_RUNTIME__
  std::optional<std::string> socketOrigin;   // the service's event socket, handed over alike
  std::optional<std::string> sessionToken;   // handed to the session gate as ?token= in the start address
};

struct DesktopAppSetup {
  bool automation = false;  // allow WebKitWebDriver to drive the main web view
  bool devServer = false;   // load the interface from the development server
  LibraryRuntime library;
  std::optional<std::string> launchLink;  // handed to the first document as window.urlSchemeRequest
  std::optional<WindowState> savedState;  // applied to the main window as it is created
};

// The window loop with the main window and its web view, which starts loading the interface
// as soon as it is created. All methods except emit and present run on the main thread.
class DesktopApp {
 public:
  [[nodiscard]] static std::expected<std::unique_ptr<DesktopApp>, std::string> create(const DesktopAppSetup& setup);
  ~DesktopApp();

  DesktopApp(const DesktopApp&) = delete;
  DesktopApp& operator=(const DesktopApp&) = delete;

  // Fails with "unsupported platform" when the window is not on a window system we drive.
  [[nodiscard]] std::expected<void, std::string> checkNativeWindow() const;

  // Lets the undecorated window keep a native frame where the platform draws one.
  void extendFrameIntoClientArea();

  // Safe from any thread: delivers a host event to the page / raises and focuses the window.
  void emit(std::string event, std::string payload);
  void present();

  // Window operations the interface asks for (main thread).
  void minimize();
  void maximize();
  void unmaximize();
  [[nodiscard]] bool isMaximized() const;
  void close();
  void startDragging();  // a move that follows the pointer while its button is held

  // Starts the interface afresh on another library, later, so the bridge call that asks for it is
  // answered first (main thread).
  void openLibrary(LibraryRuntime library);

  // Page → host calls. The handler gets a call's JSON text and returns the reply's JSON text or an
  // error message (which rejects the page's promise). Only the interface's own pages can call.
  using BridgeHandler = std::function<std::expected<std::string, std::string>(std::string_view call)>;
  void setBridgeHandler(BridgeHandler handler);

  // Runs the window loop until the window closes, the app quits or SIGINT/SIGTERM arrives.
  [[nodiscard]] std::expected<void, std::string> run();

  // The main window's state as last seen, kept current while it lived.
  [[nodiscard]] WindowState lastWindowState() const;

  struct Impl;

 private:
  explicit DesktopApp(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Tells the user why the app cannot start, in a dialog when a display is there; returns once it is
// dismissed. For failures a user can act on (an unusable data folder), not for programming errors.
void showStartupError(const std::string& summary, const std::string& detail);

}  // namespace vantu::shell
