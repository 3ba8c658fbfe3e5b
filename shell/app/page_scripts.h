#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vantu::shell {

// `text` as a JavaScript string literal that no content can break out of: JSON escaping plus
// escapes for "<", U+2028 and U+2029 so it is also safe inside an inline script.
[[nodiscard]] std::string js_string_literal(std::string_view text);

// Runs at document start in the interface's own pages only: the host's event dispatcher and call
// entry (window.__VANTU_HOST__, whose calls carry `bridge_key` so no other page can make them)
// and the run-time settings the host hands to the interface (window.__VANTU_RUNTIME__).
[[nodiscard]] std::string host_bootstrap_script(const std::optional<std::string>& service_origin,
                                                std::string_view bridge_key);

// Runs at the start of the first document only: window.urlSchemeRequest = <link>.
[[nodiscard]] std::string launch_link_script(std::string_view link);

// Delivers a host event to the page's subscribers.
[[nodiscard]] std::string emit_event_script(std::string_view event, std::string_view payload);

}  // namespace vantu::shell
