#pragma once
#include <expected>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/library_choice.h"
#include "app/signed_out_flag.h"
#include "platform/desktop_app.h"
#include "update/updater.h"

namespace vantu::shell {

// The libraries the app can show: its own, and another Vantu service the user connects it to.
class Libraries {
 public:
  virtual ~Libraries() = default;
  // Whether the app may open its own library (not when started on a given service).
  [[nodiscard]] virtual bool hasLocal() const = 0;
  // Whether the interface shows the app's own library now.
  [[nodiscard]] virtual bool showingLocal() const = 0;
  // A fresh session of the own library's owner.
  [[nodiscard]] virtual std::expected<std::string, std::string> ownerSession() = 0;
  // Each remembers the choice for the next start and returns what the interface starts again on.
  [[nodiscard]] virtual std::expected<LibraryRuntime, std::string> connect(const RemoteLibrary& library) = 0;
  [[nodiscard]] virtual std::expected<LibraryRuntime, std::string> useLocal() = 0;
};

// What the bridge's operations act on.
struct BridgeContext {
  DesktopApp* app = nullptr;
  const SignedOutFlag* signedOut = nullptr;
  Libraries* libraries = nullptr;
  Updater* updater = nullptr;
};

using BridgeReply = std::expected<std::string, std::string>;
using BridgeOperation = BridgeReply (*)(BridgeContext&, const nlohmann::json& call);

// Every operation the page may call, by name. The same names are listed in
// bridge_operations.json, which the page's bridge is checked against.
[[nodiscard]] const std::map<std::string, BridgeOperation, std::less<>>& bridgeOperations();

// Runs one call {"op": name, ...arguments}; unknown calls and bad arguments are refused.
[[nodiscard]] BridgeReply dispatchBridgeCall(BridgeContext& context, std::string_view text);

// The host's side of the interface's bridge.
[[nodiscard]] DesktopApp::BridgeHandler makeBridge(BridgeContext context);

}  // namespace vantu::shell
