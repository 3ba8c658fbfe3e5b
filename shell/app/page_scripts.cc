/*
 * Builds the JavaScript snippets the host runs in the interface's pages, each embedding its text
 * only through jsStringLiteral. The bootstrap script defines the frozen host object, whose call()
 * posts to the vantu message handler with the bridge key, and whose emit() is what emitEventScript
 * invokes to deliver host events to listeners.
 */
#include "app/page_scripts.h"

#include <nlohmann/json.hpp>

namespace vantu::shell {

std::string jsStringLiteral(std::string_view text) {
  // Invalid UTF-8 is replaced instead of throwing; with ensure_ascii off, U+2028 and U+2029 remain
  // raw UTF-8 bytes and are escaped below.
  std::string json = nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::string out;
  out.reserve(json.size());
  for (std::size_t i = 0; i < json.size(); ++i) {
    char c = json[i];
    if (c == '<') {
      // Escaping every "<" keeps text such as "</script>" from ending an inline script.
      out += "\\u003c";
    } else if (c == '\xE2' && i + 2 < json.size() && json[i + 1] == '\x80' &&
               (json[i + 2] == '\xA8' || json[i + 2] == '\xA9')) {
      // E2 80 A8 and E2 80 A9 are the UTF-8 encodings of U+2028 and U+2029; the two continuation
      // bytes are skipped after the escape.
      out += json[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::string hostBootstrapScript(const std::optional<std::string>& serviceOrigin,
                                const std::optional<std::string>& socketOrigin, std::string_view bridgeKey) {
  std::string runtime = "{";
  if (serviceOrigin) runtime += "serviceOrigin:" + jsStringLiteral(*serviceOrigin) + ",";
  if (socketOrigin) runtime += "socketOrigin:" + jsStringLiteral(*socketOrigin) + ",";
  runtime += "}";
  return R"JS((() => {
  const key = )JS" +
         jsStringLiteral(bridgeKey) + R"JS(;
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

std::string launchLinkScript(std::string_view link) {
  return "window.urlSchemeRequest = " + jsStringLiteral(link) + ";";
}

std::string emitEventScript(std::string_view event, std::string_view payload) {
  // The payload goes in as one string literal, so listeners receive text, not a parsed object.
  return "window.__VANTU_HOST__.emit(" + jsStringLiteral(event) + ", " + jsStringLiteral(payload) + ");";
}

}  // namespace vantu::shell
