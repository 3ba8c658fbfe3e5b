/*
 * Decides which library the interface runs on and starts the embedded service lazily, only when
 * the own library is first opened. start() chooses once at launch; connect() and useLocal() switch
 * later, each persisting the choice through LibraryChoice before returning the new runtime. Once
 * started, the embedded service stays up across switches until stop().
 */
#include "app/library_switch.h"

#include <spdlog/spdlog.h>

namespace vantu::shell {

LibrarySwitch::LibrarySwitch(std::filesystem::path dataDir, std::string ownerName, LibraryChoice choice,
                             const SignedOutFlag& signedOut)
    : dataDir_(std::move(dataDir)),
      ownerName_(std::move(ownerName)),
      choice_(std::move(choice)),
      signedOut_(signedOut) {}

std::expected<LibraryRuntime, std::string> LibrarySwitch::start(const std::optional<std::string>& givenOrigin) {
  if (givenOrigin) {
    // An origin given at launch pins the app: nothing resets given_, so hasLocal() stays false for
    // the rest of the process.
    given_ = true;
    return LibraryRuntime{.serviceOrigin = givenOrigin, .socketOrigin = std::nullopt, .sessionToken = std::nullopt};
  }
  if (auto remote = choice_.remote()) {
    spdlog::info("Opening the library at {}", remote->serviceOrigin);
    return LibraryRuntime{
        .serviceOrigin = remote->serviceOrigin, .socketOrigin = remote->socketOrigin, .sessionToken = std::nullopt};
  }
  // The owner's session is handed to the interface only when the signed-out flag is not set.
  return openLocal(!signedOut_.isSet());
}

void LibrarySwitch::stop() {
  // Does nothing when the own library was never opened.
  if (embedded_) embedded_->service->stop();
}

std::expected<std::string, std::string> LibrarySwitch::ownerSession() {
  if (!embedded_) return std::unexpected("the app's own library is not open");
  return embedded_->ownerSession();
}

std::expected<LibraryRuntime, std::string> LibrarySwitch::connect(const RemoteLibrary& library) {
  if (!choice_.connect(library)) return std::unexpected("could not remember the library's address");
  spdlog::info("Connected to the library at {}", library.serviceOrigin);
  // The embedded service, if running, keeps running; switching back through useLocal() reuses it.
  showingLocal_ = false;
  return LibraryRuntime{
      .serviceOrigin = library.serviceOrigin, .socketOrigin = library.socketOrigin, .sessionToken = std::nullopt};
}

std::expected<LibraryRuntime, std::string> LibrarySwitch::useLocal() {
  if (!choice_.useLocal()) return std::unexpected("could not forget the other library");
  // Choosing the own library is its owner coming back: the hand-over resumes.
  if (!signedOut_.clear()) spdlog::warn("Could not forget the sign-out");
  return openLocal(true);
}

std::expected<LibraryRuntime, std::string> LibrarySwitch::openLocal(bool handOver) {
  if (!embedded_) {
    auto started = startEmbeddedService(dataDir_, ownerName_);
    if (!started) return std::unexpected(started.error());
    // Started at most once; later calls reuse the same service and its origins.
    embedded_ = std::move(*started);
  }
  std::optional<std::string> token;
  if (handOver) {
    auto session = embedded_->ownerSession();
    // A failed session leaves the service running but showingLocal_ unchanged.
    if (!session) return std::unexpected(session.error());
    token = std::move(*session);
  }
  showingLocal_ = true;
  return LibraryRuntime{
      .serviceOrigin = embedded_->origin, .socketOrigin = embedded_->socketOrigin, .sessionToken = std::move(token)};
}

}  // namespace vantu::shell
