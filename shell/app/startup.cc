#include "app/startup.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <span>
#include <thread>

#include "app/app_identity.h"
#include "app/bridge.h"
#include "app/build_info.h"
#include "app/embedded_service.h"
#include "app/launch_options.h"
#include "app/logging.h"
#include "app/signed_out_flag.h"
#include "app/tool_modes.h"
#include "platform/desktop_app.h"
#include "platform/scheme_registration.h"
#include "platform/single_instance.h"
#include "platform/user_dirs.h"
#include "update/installation.h"
#include "update/updater.h"
#include "window/window_state.h"

namespace vantu::shell {
namespace {

using namespace std::chrono_literals;

[[noreturn]] void fatal(std::string_view reason) {
  spdlog::critical("Running the application failed: {}", reason);
  std::exit(EXIT_FAILURE);
}

// Either forwards `text` to the running instance (returns nothing) or claims the channel.
std::unique_ptr<InstanceChannel> forwardOrClaim(const std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  for (;;) {
    auto forwarded = forwardToRunningInstance(identity::kIdentifier, text);
    if (forwarded) return nullptr;
    if (forwarded.error() == InstanceError::WriteFailed) {
      spdlog::error("Could not hand the link to the running instance: {}", describe(forwarded.error()));
      return nullptr;
    }
    if (forwarded.error() == InstanceError::ChannelUnusable) fatal(describe(forwarded.error()));
    if (forwarded.error() == InstanceError::NoRunningInstance) {
      auto claimed = InstanceChannel::claim(identity::kIdentifier);
      if (claimed) return std::move(*claimed);
      if (claimed.error() != InstanceError::ChannelBusy) fatal(describe(claimed.error()));
    }
    // Another instance holds the channel and is about to listen: ask it again shortly.
    if (std::chrono::steady_clock::now() > deadline) {
      spdlog::error("The running instance does not answer; giving up");
      return nullptr;
    }
    std::this_thread::sleep_for(20ms);
  }
}

// The build's update settings; VANTU_UPDATE_MANIFEST_URL points a run at another update service
// (a local one in tests), which still has to serve packages signed with the build's key.
UpdaterSettings updateSettings(const std::filesystem::path& executable) {
  const auto& build = buildInfo();
  const char* manifest = std::getenv("VANTU_UPDATE_MANIFEST_URL");
  return {.manifestUrl = manifest && *manifest ? manifest : build.updateManifestUrl,
          .publicKey = build.updatePublicKey,
          .version = build.version,
          .target = build.updateTarget,
          .executable = executable};
}

}  // namespace

int runDesktop(int argc, char** argv) {
  const std::span<char* const> args(argv + 1, argv + argc);
  if (auto tool = runToolMode(args)) return *tool;
  initLogging(appStateDir());
  auto options = parseLaunchOptions(args, std::getenv("VANTU_SERVICE_ORIGIN"));
  if (!options) {
    spdlog::error("{}", options.error());
    return 2;
  }

  auto channel = forwardOrClaim(options->link.value_or(""));
  if (!channel) return EXIT_SUCCESS;  // a second launch ends here, whatever happened to its text

  // Without a service of its own choosing, the app runs the library service itself. From here on
  // a service thread runs, so failures return (and stop it) instead of exiting the process.
  std::optional<EmbeddedService> embedded;
  const auto library = appDataDir() / "library";
  if (!options->serviceOrigin) {
    auto started = startEmbeddedService(library, userDisplayName());
    if (!started) {
      spdlog::critical("Running the application failed: {}", started.error());
      showStartupError("Vantu could not open your library",
                       started.error() + "\n\nLibrary folder: " + library.string());
      return EXIT_FAILURE;
    }
    embedded = std::move(*started);
  }

  // The owner's session is handed over until the user signs out; signing in again clears that.
  const SignedOutFlag signedOut(appConfigDir() / ".signed-out");
  std::optional<std::string> sessionToken;
  if (embedded && !signedOut.isSet()) {
    auto token = embedded->ownerSession();
    if (!token) {
      spdlog::critical("Running the application failed: {}", token.error());
      showStartupError("Vantu could not open your library", token.error() + "\n\nLibrary folder: " + library.string());
      return EXIT_FAILURE;
    }
    sessionToken = std::move(*token);
  }

  const auto stateFile = appConfigDir() / ".window-state";
  auto windowStates = WindowStateCache::load(stateFile);
  auto created = DesktopApp::create({.automation = options->automation,
                                     .devServer = options->devServer,
                                     .serviceOrigin = embedded ? embedded->origin : options->serviceOrigin,
                                     .socketOrigin = embedded ? std::optional(embedded->socketOrigin) : std::nullopt,
                                     .sessionToken = sessionToken,
                                     .launchLink = options->link,
                                     .savedState = windowStates.get(identity::kMainWindowLabel)});
  const auto failed = [](std::string_view reason) {
    spdlog::critical("Running the application failed: {}", reason);
    return EXIT_FAILURE;
  };
  if (!created) return failed(created.error());
  DesktopApp& app = **created;
  if (auto native = app.checkNativeWindow(); !native) return failed(native.error());
  app.extendFrameIntoClientArea();
  const auto executable = runningExecutable();
  const auto installation = findInstallation(executable);
  if (installation) confirmStarted(*installation);
  Updater updater(
      updateSettings(executable),
      [&app](const std::string& event, const nlohmann::json& payload) { app.emit(event, payload.dump()); },
      [&app] { app.close(); });
  BridgeContext bridge{.app = &app, .signedOut = &signedOut, .ownerSession = {}, .updater = &updater};
  if (embedded) bridge.ownerSession = [&embedded] { return embedded->ownerSession(); };
  app.setBridgeHandler(makeBridge(std::move(bridge)));

  // The listener runs before the registration is written, so no link can arrive unheard.
  channel->startListening([&app](std::string text) {
    app.emit("scheme-request-received", std::move(text));
    app.present();
  });
  // An installation is started through its stable launcher, which outlives this version's folder.
  if (auto registered = registerUrlScheme(installation ? installation->launcher() : executable); !registered)
    return failed("cannot register vantu: links: " + registered.error());

  auto ran = app.run();
  channel.reset();  // no more texts for a window that is going away
  windowStates.put(identity::kMainWindowLabel, app.lastWindowState());
  if (!windowStates.save(stateFile)) spdlog::warn("Could not save the window state to {}", stateFile.string());
  if (embedded) embedded->service->stop();
  if (!ran) return failed(ran.error());
  return EXIT_SUCCESS;
}

}  // namespace vantu::shell
