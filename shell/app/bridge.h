#pragma once
#include <expected>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/signed_out_flag.h"
#include "platform/desktop_app.h"
#include "update/updater.h"

namespace vantu::shell {

// What the bridge's operations act on.
struct BridgeContext {
  DesktopApp* app = nullptr;
  const SignedOutFlag* signedOut = nullptr;
  // A fresh session of the embedded library's owner; empty when the app runs on another service.
  std::function<std::expected<std::string, std::string>()> ownerSession;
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
