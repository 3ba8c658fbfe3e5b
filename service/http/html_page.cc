/*
 * Sends one of the service's own HTML pages. It sets the status, the no-cache, no-referrer and
 * no-framing headers and a Content-Security-Policy, then wraps the title and body in a fixed page
 * with inline styles.
 */
#include "http/html_page.h"

#include <httplib.h>

#include "http/html_escape.h"

namespace vantu::http {

void sendHtmlPage(httplib::Response& res, int status, const std::string& title, const std::string& body,
                  const std::string& scriptNonce, bool ownImages) {
  res.status = status;
  res.set_header("Cache-Control", "no-store");
  res.set_header("Referrer-Policy", "no-referrer");
  res.set_header("X-Frame-Options", "DENY");
  // default-src 'none' blocks scripts and images unless the clauses below add them; inline styles
  // are allowed because the page's own style block is inline.
  std::string policy = "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; frame-ancestors 'none'";
  if (!scriptNonce.empty()) policy += "; script-src 'nonce-" + scriptNonce + "'";
  if (ownImages) policy += "; img-src 'self'";
  res.set_header("Content-Security-Policy", policy);
  // The title is escaped in both places it appears, but body is inserted as given, so callers pass
  // ready HTML.
  res.set_content(
      "<!doctype html><html><head><meta charset=\"utf-8\"><title>" + escapeHtml(title) +
          "</title><meta name=\"viewport\" content=\"width=device-width\"><style>"
          "body{font:15px/1.5 system-ui,sans-serif;margin:0;padding:32px;color:#1f2329;background:#f5f6f7}"
          "h1{font-size:20px;margin:0 0 16px}.note{color:#646a73;font-size:13px}"
          "label{display:block;margin:16px 0}input[name=account]{display:block;width:100%;box-sizing:border-box;"
          "margin-top:6px;padding:8px;border:1px solid #d0d3d6;border-radius:6px;font:inherit}"
          ".actions{display:flex;gap:8px;justify-content:flex-end}button{padding:8px 16px;border-radius:6px;"
          "border:1px solid #d0d3d6;background:#fff;font:inherit}.primary{background:#3451f6;color:#fff;"
          "border-color:#3451f6}</style></head><body><h1>" +
          escapeHtml(title) + "</h1>" + body + "</body></html>",
      "text/html; charset=utf-8");
}

}  // namespace vantu::http
