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
#include "app/launch_options.h"
#include "app/library_switch.h"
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

  // The app runs its own library service unless it was given one or the user connected it to
  // another. From here on a service thread may run, so failures return (and stop it) instead of exiting.
  const SignedOutFlag signedOut(appConfigDir() / ".signed-out");
  const auto library = appDataDir() / "library";
  LibrarySwitch libraries(library, userDisplayName(), LibraryChoice(appConfigDir() / "library-origin"), signedOut);
  auto runtime = libraries.start(options->serviceOrigin);
  if (!runtime) {
    spdlog::critical("Running the application failed: {}", runtime.error());
    showStartupError("Vantu could not open your library", runtime.error() + "\n\nLibrary folder: " + library.string());
    return EXIT_FAILURE;
  }

  const auto stateFile = appConfigDir() / ".window-state";
  auto windowStates = WindowStateCache::load(stateFile);
  auto created = DesktopApp::create({.automation = options->automation,
                                     .devServer = options->devServer,
                                     .library = *runtime,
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
  app.setBridgeHandler(
      makeBridge({.app = &app, .signedOut = &signedOut, .libraries = &libraries, .updater = &updater}));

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
  libraries.stop();
  if (!ran) return failed(ran.error());
  return EXIT_SUCCESS;
}

}  // namespace vantu::shell
