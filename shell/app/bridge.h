#pragma once
#include "platform/desktop_app.h"

namespace vantu::shell {

// The host's side of the interface's bridge: window operations and opening links with the system.
// A call is {"op": name, ...arguments}; unknown calls and bad arguments are refused.
[[nodiscard]] DesktopApp::BridgeHandler make_bridge(DesktopApp& app);

}  // namespace vantu::shell
