#include "app/bridge.h"

#include <spdlog/spdlog.h>

#include "platform/system_opener.h"

namespace vantu::shell {
namespace {

const std::string kDone = "null";

BridgeReply window_op(BridgeContext& context, void (DesktopApp::*action)()) {
  (context.app->*action)();
  return kDone;
}

BridgeReply open_link(BridgeContext&, const nlohmann::json& call) {
  if (!call.contains("url") || !call["url"].is_string()) return std::unexpected("open needs a url");
  auto opened = open_with_system(call["url"].get<std::string>());
  if (!opened) {
    spdlog::warn("Did not open a link: {}", opened.error());
    return std::unexpected(opened.error());
  }
  return kDone;
}

// Signing out stops the owner's session from being handed over at the next start.
BridgeReply signed_out(BridgeContext& context, const nlohmann::json&) {
  if (!context.signed_out->set()) return std::unexpected("could not remember the sign-out");
  return kDone;
}

BridgeReply has_local_library(BridgeContext& context, const nlohmann::json&) {
  return context.owner_session ? "true" : "false";
}

// "Open my local library": the owner's fresh session, and the hand-over at start comes back.
BridgeReply open_local_library(BridgeContext& context, const nlohmann::json&) {
  if (!context.owner_session) return std::unexpected("the app is not running its own library");
  auto token = context.owner_session();
  if (!token) return std::unexpected(token.error());
  if (!context.signed_out->clear()) spdlog::warn("Could not forget the sign-out");
  return nlohmann::json(*token).dump();
}

}  // namespace

const std::map<std::string, BridgeOperation, std::less<>>& bridge_operations() {
  static const std::map<std::string, BridgeOperation, std::less<>> operations = {
      {"window.minimize", [](BridgeContext& c, const nlohmann::json&) { return window_op(c, &DesktopApp::minimize); }},
      {"window.maximize", [](BridgeContext& c, const nlohmann::json&) { return window_op(c, &DesktopApp::maximize); }},
      {"window.unmaximize",
       [](BridgeContext& c, const nlohmann::json&) { return window_op(c, &DesktopApp::unmaximize); }},
      {"window.isMaximized",
       [](BridgeContext& c, const nlohmann::json&) -> BridgeReply { return c.app->is_maximized() ? "true" : "false"; }},
      {"window.close", [](BridgeContext& c, const nlohmann::json&) { return window_op(c, &DesktopApp::close); }},
      {"window.startDragging",
       [](BridgeContext& c, const nlohmann::json&) { return window_op(c, &DesktopApp::start_dragging); }},
      {"window.setFocus", [](BridgeContext& c, const nlohmann::json&) { return window_op(c, &DesktopApp::present); }},
      {"open", &open_link},
      {"session.signedOut", &signed_out},
      {"session.hasLocalLibrary", &has_local_library},
      {"session.openLocalLibrary", &open_local_library},
  };
  return operations;
}

BridgeReply dispatch_bridge_call(BridgeContext& context, std::string_view text) {
  auto call = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!call.is_object() || !call.contains("op") || !call["op"].is_string()) {
    return std::unexpected("a host call names its op");
  }
  const auto op = call["op"].get<std::string>();
  const auto& operations = bridge_operations();
  auto found = operations.find(op);
  if (found == operations.end()) return std::unexpected("unknown host call " + op);
  return found->second(context, call);
}

DesktopApp::BridgeHandler make_bridge(BridgeContext context) {
  return [context = std::move(context)](std::string_view text) mutable { return dispatch_bridge_call(context, text); };
}

}  // namespace vantu::shell
