#include "app/bridge.h"

#include <spdlog/spdlog.h>

#include "platform/system_opener.h"

namespace vantu::shell {
namespace {

const std::string kDone = "null";

BridgeReply windowOp(BridgeContext& context, void (DesktopApp::*action)()) {
  (context.app->*action)();
  return kDone;
}

BridgeReply openLink(BridgeContext&, const nlohmann::json& call) {
  if (!call.contains("url") || !call["url"].is_string()) return std::unexpected("open needs a url");
  auto opened = openWithSystem(call["url"].get<std::string>());
  if (!opened) {
    spdlog::warn("Did not open a link: {}", opened.error());
    return std::unexpected(opened.error());
  }
  return kDone;
}

// Signing out stops the owner's session from being handed over at the next start.
BridgeReply signedOut(BridgeContext& context, const nlohmann::json&) {
  if (!context.signedOut->set()) return std::unexpected("could not remember the sign-out");
  return kDone;
}

BridgeReply hasLocalLibrary(BridgeContext& context, const nlohmann::json&) {
  return context.ownerSession ? "true" : "false";
}

// "Open my local library": the owner's fresh session, and the hand-over at start comes back.
BridgeReply openLocalLibrary(BridgeContext& context, const nlohmann::json&) {
  if (!context.ownerSession) return std::unexpected("the app is not running its own library");
  auto token = context.ownerSession();
  if (!token) return std::unexpected(token.error());
  if (!context.signedOut->clear()) spdlog::warn("Could not forget the sign-out");
  return nlohmann::json(*token).dump();
}

// Both answer at once; the outcome arrives as update events.
BridgeReply checkUpdate(BridgeContext& context, const nlohmann::json&) {
  context.updater->check();
  return kDone;
}

BridgeReply installUpdate(BridgeContext& context, const nlohmann::json&) {
  context.updater->install();
  return kDone;
}

}  // namespace

const std::map<std::string, BridgeOperation, std::less<>>& bridgeOperations() {
  static const std::map<std::string, BridgeOperation, std::less<>> kOperations = {
      {"window.minimize", [](BridgeContext& c, const nlohmann::json&) { return windowOp(c, &DesktopApp::minimize); }},
      {"window.maximize", [](BridgeContext& c, const nlohmann::json&) { return windowOp(c, &DesktopApp::maximize); }},
      {"window.unmaximize",
       [](BridgeContext& c, const nlohmann::json&) { return windowOp(c, &DesktopApp::unmaximize); }},
      {"window.isMaximized",
       [](BridgeContext& c, const nlohmann::json&) -> BridgeReply { return c.app->isMaximized() ? "true" : "false"; }},
      {"window.close", [](BridgeContext& c, const nlohmann::json&) { return windowOp(c, &DesktopApp::close); }},
      {"window.startDragging",
       [](BridgeContext& c, const nlohmann::json&) { return windowOp(c, &DesktopApp::startDragging); }},
      {"window.setFocus", [](BridgeContext& c, const nlohmann::json&) { return windowOp(c, &DesktopApp::present); }},
      {"open", &openLink},
      {"session.signedOut", &signedOut},
      {"session.hasLocalLibrary", &hasLocalLibrary},
      {"session.openLocalLibrary", &openLocalLibrary},
      {"updater.check", &checkUpdate},
      {"updater.install", &installUpdate},
  };
  return kOperations;
}

BridgeReply dispatchBridgeCall(BridgeContext& context, std::string_view text) {
  auto call = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!call.is_object() || !call.contains("op") || !call["op"].is_string()) {
    return std::unexpected("a host call names its op");
  }
  const auto op = call["op"].get<std::string>();
  const auto& operations = bridgeOperations();
  auto found = operations.find(op);
  if (found == operations.end()) return std::unexpected("unknown host call " + op);
  return found->second(context, call);
}

DesktopApp::BridgeHandler makeBridge(BridgeContext context) {
  return [context = std::move(context)](std::string_view text) mutable { return dispatchBridgeCall(context, text); };
}

}  // namespace vantu::shell
