#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vantu::shell {

// `text` as a JavaScript string literal that no content can break out of: JSON escaping plus
// escapes for "<", U+2028 and U+2029 so it is also safe inside an inline script.
[[nodiscard]] std::string jsStringLiteral(std::string_view text);

// Runs at document start in the interface's own pages only: the host's event dispatcher and call
// entry (window.__VANTU_HOST__, whose calls carry `bridge_key` so no other page can make them)
// and the run-time settings the host hands to the interface (window.__VANTU_RUNTIME__).
[[nodiscard]] std::string hostBootstrapScript(const std::optional<std::string>& serviceOrigin,
                                              const std::optional<std::string>& socketOrigin,
                                              std::string_view bridgeKey);

// Runs at the start of the first document only: window.urlSchemeRequest = <link>.
[[nodiscard]] std::string launchLinkScript(std::string_view link);

// Delivers a host event to the page's subscribers.
[[nodiscard]] std::string emitEventScript(std::string_view event, std::string_view payload);

}  // namespace vantu::shell
