#include "app/startup.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <optional>
#include <cstdlib>
#include <span>
#include <thread>

#include "app/app_identity.h"
#include "app/bridge.h"
#include "app/embedded_service.h"
#include "app/launch_options.h"
#include "app/logging.h"
#include "app/signed_out_flag.h"
#include "platform/desktop_app.h"
#include "platform/scheme_registration.h"
#include "platform/single_instance.h"
#include "platform/user_dirs.h"
#include "window/window_state.h"

namespace vantu::shell {
namespace {

using namespace std::chrono_literals;

[[noreturn]] void fatal(std::string_view reason) {
  spdlog::critical("Running the application failed: {}", reason);
  std::exit(EXIT_FAILURE);
}

// Either forwards `text` to the running instance (returns nothing) or claims the channel.
std::unique_ptr<InstanceChannel> forward_or_claim(const std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  for (;;) {
    auto forwarded = forward_to_running_instance(identity::kIdentifier, text);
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

}  // namespace

int run_desktop(int argc, char** argv) {
  init_logging(app_state_dir());
  auto options = parse_launch_options(std::span<char* const>(argv + 1, argv + argc), std::getenv("VANTU_SERVICE_ORIGIN"));
  if (!options) {
    spdlog::error("{}", options.error());
    return 2;
  }

  auto channel = forward_or_claim(options->link.value_or(""));
  if (!channel) return EXIT_SUCCESS;  // a second launch ends here, whatever happened to its text

  // Without a service of its own choosing, the app runs the library service itself. From here on
  // a service thread runs, so failures return (and stop it) instead of exiting the process.
  std::optional<EmbeddedService> embedded;
  const auto library = app_data_dir() / "library";
  if (!options->service_origin) {
    auto started = start_embedded_service(library, user_display_name());
    if (!started) {
      spdlog::critical("Running the application failed: {}", started.error());
      show_startup_error("Vantu could not open your library", started.error() + "\n\nLibrary folder: " + library.string());
      return EXIT_FAILURE;
    }
    embedded = std::move(*started);
  }

  // The owner's session is handed over until the user signs out; signing in again clears that.
  const SignedOutFlag signed_out(app_config_dir() / ".signed-out");
  std::optional<std::string> session_token;
  if (embedded && !signed_out.is_set()) {
    auto token = embedded->owner_session();
    if (!token) {
      spdlog::critical("Running the application failed: {}", token.error());
      show_startup_error("Vantu could not open your library", token.error() + "\n\nLibrary folder: " + library.string());
      return EXIT_FAILURE;
    }
    session_token = std::move(*token);
  }

  const auto state_file = app_config_dir() / ".window-state";
  auto window_states = WindowStateCache::load(state_file);
  auto created = DesktopApp::create({.automation = options->automation,
                                     .dev_server = options->dev_server,
                                     .service_origin = embedded ? embedded->origin : options->service_origin,
                                     .session_token = session_token,
                                     .launch_link = options->link,
                                     .saved_state = window_states.get(identity::kMainWindowLabel)});
  const auto failed = [](std::string_view reason) {
    spdlog::critical("Running the application failed: {}", reason);
    return EXIT_FAILURE;
  };
  if (!created) return failed(created.error());
  DesktopApp& app = **created;
  if (auto native = app.check_native_window(); !native) return failed(native.error());
  app.extend_frame_into_client_area();
  BridgeContext bridge{.app = &app, .signed_out = &signed_out, .owner_session = {}};
  if (embedded) bridge.owner_session = [&embedded] { return embedded->owner_session(); };
  app.set_bridge_handler(make_bridge(std::move(bridge)));

  // The listener runs before the registration is written, so no link can arrive unheard.
  channel->start_listening([&app](std::string text) {
    app.emit("scheme-request-received", std::move(text));
    app.present();
  });
  if (auto registered = register_url_scheme(running_executable()); !registered)
    return failed("cannot register vantu: links: " + registered.error());

  auto ran = app.run();
  channel.reset();  // no more texts for a window that is going away
  window_states.put(identity::kMainWindowLabel, app.last_window_state());
  if (!window_states.save(state_file)) spdlog::warn("Could not save the window state to {}", state_file.string());
  if (embedded) embedded->service->stop();
  if (!ran) return failed(ran.error());
  return EXIT_SUCCESS;
}

}  // namespace vantu::shell
