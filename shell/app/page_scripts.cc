#include "app/page_scripts.h"

#include <nlohmann/json.hpp>

namespace vantu::shell {

std::string js_string_literal(std::string_view text) {
  std::string json =
      nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::string out;
  out.reserve(json.size());
  for (std::size_t i = 0; i < json.size(); ++i) {
    char c = json[i];
    if (c == '<') {
      out += "\\u003c";
    } else if (c == '\xE2' && i + 2 < json.size() && json[i + 1] == '\x80' &&
               (json[i + 2] == '\xA8' || json[i + 2] == '\xA9')) {
      out += json[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::string host_bootstrap_script(const std::optional<std::string>& service_origin, std::string_view bridge_key) {
  std::string runtime = "{}";
  if (service_origin) runtime = "{serviceOrigin:" + js_string_literal(*service_origin) + "}";
  return R"JS((() => {
  const key = )JS" + js_string_literal(bridge_key) + R"JS(;
  const post = window.webkit?.messageHandlers?.vantu;
  const listeners = new Map();
  const host = Object.freeze({
    call(op, args = {}) {
      return post ? post.postMessage({ ...args, op, key }) : Promise.reject(new Error("no host"));
    },
    emit(name, payload) {
      for (const listener of [...(listeners.get(name) ?? [])]) {
        try { listener(payload); } catch (error) { console.error(error); }
      }
    },
    listen(name, listener) {
      if (!listeners.has(name)) listeners.set(name, new Set());
      listeners.get(name).add(listener);
      return () => listeners.get(name)?.delete(listener);
    },
  });
  Object.defineProperty(window, "__VANTU_HOST__", { value: host });
  Object.defineProperty(window, "__VANTU_RUNTIME__", { value: Object.freeze()JS" +
         runtime + R"JS() });
})();)JS";
}

std::string launch_link_script(std::string_view link) {
  return "window.urlSchemeRequest = " + js_string_literal(link) + ";";
}

std::string emit_event_script(std::string_view event, std::string_view payload) {
  return "window.__VANTU_HOST__.emit(" + js_string_literal(event) + ", " + js_string_literal(payload) + ");";
}

}  // namespace vantu::shell
