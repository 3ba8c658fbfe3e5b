/*
 * Turns a host call, JSON text carrying an "op" string, into a reply. dispatchBridgeCall parses
 * the text and looks the op up in a fixed table of handlers. Each handler returns JSON text or an
 * error message. Handlers act on the app window, the sign-out flag, `libraries` and the updater,
 * all held in BridgeContext. makeBridge keeps its own copy of the context inside the handler it
 * returns, so every call through that handler shares it.
 */
#include "app/bridge.h"

#include <spdlog/spdlog.h>

#include "platform/system_opener.h"

namespace vantu::shell {
namespace {

// This is the JSON literal null, the reply of calls that return nothing.
const std::string kDone = "null";

// Calls a no-argument member of the app, such as &DesktopApp::minimize, through a member pointer.
BridgeReply windowOp(BridgeContext& context, void (DesktopApp::*action)()) {
  (context.app->*action)();
  return kDone;
}

BridgeReply openLink(BridgeContext&, const nlohmann::json& call) {
  // The url must be a JSON string; anything else is refused before the system opener is asked.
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
  // If the flag cannot be stored, the call gives an error reply instead of null.
  if (!context.signedOut->set()) return std::unexpected("could not remember the sign-out");
  return kDone;
}

BridgeReply hasLocalLibrary(BridgeContext& context, const nlohmann::json&) {
  // With no `libraries`, the answer is false.
  return context.libraries && context.libraries->hasLocal() ? "true" : "false";
}

// Starts the interface again on `library` once this call is answered.
BridgeReply openLibrary(BridgeContext& context, std::expected<LibraryRuntime, std::string> library) {
  if (!library) return std::unexpected(library.error());
  context.app->openLibrary(std::move(*library));
  return kDone;
}

// "Open my local library": the owner's fresh session, and the hand-over at start comes back. On
// another service the app goes back to its own library instead (and answers null).
BridgeReply openLocalLibrary(BridgeContext& context, const nlohmann::json&) {
  if (!context.libraries || !context.libraries->hasLocal())
    return std::unexpected("the app is not running its own library");
  // When another library is showing, this switches back to the local one and answers null. Only
  // when the local library is already showing does the call return the owner's session token, as a
  // JSON string.
  if (!context.libraries->showingLocal()) return openLibrary(context, context.libraries->useLocal());
  auto token = context.libraries->ownerSession();
  if (!token) return std::unexpected(token.error());
  // Failing to clear the sign-out is only logged; the token is still returned.
  if (!context.signedOut->clear()) spdlog::warn("Could not forget the sign-out");
  return nlohmann::json(*token).dump();
}

BridgeReply connectLibrary(BridgeContext& context, const nlohmann::json& call) {
  if (!context.libraries || !context.libraries->hasLocal())
    return std::unexpected("the app was started on a given service");
  // An origin counts only if the field is a string that isServiceOrigin accepts. A missing field,
  // a number or a rejected text all give nullopt.
  const auto origin = [&call](const char* name) -> std::optional<std::string> {
    if (!call.contains(name) || !call[name].is_string()) return std::nullopt;
    auto text = call[name].get<std::string>();
    if (!isServiceOrigin(text)) return std::nullopt;
    return text;
  };
  const auto service = origin("serviceOrigin"), socket = origin("socketOrigin");
  if (!service || !socket) return std::unexpected("a library is connected by its service and socket origins");
  return openLibrary(context, context.libraries->connect({*service, *socket}));
}

// Which library the interface shows, and whether the user may switch.
BridgeReply libraryState(BridgeContext& context, const nlohmann::json&) {
  const bool switchable = context.libraries && context.libraries->hasLocal();
  // "local" can be true only when switching is allowed, for example
  // {"local":true,"switchable":true}. With no `libraries`, both are false.
  return nlohmann::json{{"local", switchable && context.libraries->showingLocal()}, {"switchable", switchable}}.dump();
}

BridgeReply useLocalLibrary(BridgeContext& context, const nlohmann::json&) {
  if (!context.libraries || !context.libraries->hasLocal())
    return std::unexpected("the app was started on a given service");
  return openLibrary(context, context.libraries->useLocal());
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
  // The table is built on the first call, once, even if several threads call at the same time.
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
      {"library.connect", &connectLibrary},
      {"library.state", &libraryState},
      {"library.useLocal", &useLocalLibrary},
      {"updater.check", &checkUpdate},
      {"updater.install", &installUpdate},
  };
  return kOperations;
}

BridgeReply dispatchBridgeCall(BridgeContext& context, std::string_view text) {
  // With exceptions turned off, text that is not JSON parses to a discarded value. That value is
  // no object, so it gets the same error as a call without an op.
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
  // Marking the lambda mutable lets the stored copy of the context be passed by non-const
  // reference to the handlers.
  return [context = std::move(context)](std::string_view text) mutable { return dispatchBridgeCall(context, text); };
}

}  // namespace vantu::shell
