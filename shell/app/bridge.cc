#include "app/bridge.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "platform/system_opener.h"

namespace vantu::shell {

DesktopApp::BridgeHandler make_bridge(DesktopApp& app) {
  return [&app](std::string_view text) -> std::expected<std::string, std::string> {
    auto call = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!call.is_object() || !call.contains("op") || !call["op"].is_string()) return std::unexpected("a host call names its op");
    const auto op = call["op"].get<std::string>();
    const std::string done = "null";

    if (op == "window.minimize") return app.minimize(), done;
    if (op == "window.maximize") return app.maximize(), done;
    if (op == "window.unmaximize") return app.unmaximize(), done;
    if (op == "window.isMaximized") return app.is_maximized() ? "true" : "false";
    if (op == "window.close") return app.close(), done;
    if (op == "window.startDragging") return app.start_dragging(), done;
    if (op == "window.setFocus") return app.present(), done;
    if (op == "open") {
      if (!call.contains("url") || !call["url"].is_string()) return std::unexpected("open needs a url");
      auto opened = open_with_system(call["url"].get<std::string>());
      if (!opened) {
        spdlog::warn("Did not open a link: {}", opened.error());
        return std::unexpected(opened.error());
      }
      return done;
    }
    return std::unexpected("unknown host call " + op);
  };
}

}  // namespace vantu::shell
