// The captcha here is a stand-in: a small dialog with an "I am not a robot" check, served as a
// script with the constructor-and-callback shape the sign-in page expects. It proves nothing about
// the person; what it keeps real is the ticket: issued by this service, short-lived, bound to its
// randstr and usable once, so a code route cannot be called without passing through it.
#include "api/stand_ins/captcha.h"

#include <sodium.h>

#include <httplib.h>

#include "http/server.h"
#include "store/one_time_tickets.h"

namespace vantu::api {
namespace {

using http::Access;
using http::Call;
using http::Outcome;

// Purpose tag stored with each captcha ticket. checkCaptcha takes tickets only under this same
// tag, so a ticket stored for another purpose, such as the Notion state, cannot pass the check.
constexpr const char* kPurpose = "captcha";
// 5 × 60 × 1000 = 300000 ms, so a ticket must be spent within five minutes of the Verify click
// that obtained it.
constexpr std::int64_t kTicketLifetimeMs = 5LL * 60 * 1000;

// "@" and ten random letters and digits, like the vendor's randstr.
std::string newRandstr() {
  // Ten digits plus 26 lower-case and 26 upper-case letters: 62 symbols.
  static constexpr char kAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string randstr = "@";
  // sizeof counts the closing NUL, so the bound is 63 − 1 = 62 and randombytes_uniform returns an
  // unbiased index from 0 to 61. The result is "@" plus 10 symbols, 11 characters in all.
  for (int i = 0; i < 10; ++i) randstr += kAlphabet[randombytes_uniform(sizeof kAlphabet - 1)];
  return randstr;
}

// Built with DOM calls only (no markup strings), so the page's own CSP and content stay untouched.
constexpr const char* kLoaderScript = R"js((function () {
  'use strict';
  if (window.TencentCaptcha) return;
  var script = document.currentScript;
  var ticketUrl = new URL('/c/api/captcha/ticket', script ? script.src : location.href).href;

  function element(tag, style, text) {
    var node = document.createElement(tag);
    Object.assign(node.style, style || {});
    if (text) node.textContent = text;
    return node;
  }

  function TencentCaptcha(appId, callback, options) {
    this.appId = String(appId);
    this.callback = callback;
    this.options = options || {};
    this.overlay = null;
  }

  TencentCaptcha.prototype.destroy = function () {
    if (this.overlay) this.overlay.remove();
    this.overlay = null;
  };

  TencentCaptcha.prototype.finish = function (result) {
    this.destroy();
    result.appid = this.appId;
    if (typeof this.callback === 'function') this.callback(result);
  };

  TencentCaptcha.prototype.show = function () {
    if (this.overlay) return;
    var self = this;
    var overlay = element('div', { position: 'fixed', inset: '0', zIndex: '2147483647', display: 'flex',
      alignItems: 'center', justifyContent: 'center', background: 'rgba(0,0,0,0.4)' });
    var dialog = element('div', { background: '#fff', color: '#1f2329', borderRadius: '8px', padding: '20px',
      width: '300px', font: '14px/1.5 system-ui, sans-serif', boxShadow: '0 8px 24px rgba(0,0,0,0.2)' });
    dialog.setAttribute('role', 'dialog');
    dialog.setAttribute('aria-modal', 'true');
    dialog.setAttribute('aria-label', 'Security check');
    var title = element('div', { fontWeight: '600', marginBottom: '12px' }, 'Security check');
    var label = element('label', { display: 'flex', alignItems: 'center', gap: '8px', cursor: 'pointer' });
    var box = element('input');
    box.type = 'checkbox';
    label.append(box, document.createTextNode('I am not a robot'));
    var message = element('div', { color: '#d83931', minHeight: '21px', marginTop: '8px' });
    var actions = element('div', { display: 'flex', justifyContent: 'flex-end', gap: '8px' });
    var close = element('button', { padding: '6px 14px' }, 'Close');
    var verify = element('button', { padding: '6px 14px' }, 'Verify');
    close.type = verify.type = 'button';
    verify.disabled = true;
    actions.append(close, verify);
    dialog.append(title, label, message, actions);
    overlay.append(dialog);

    box.addEventListener('change', function () { verify.disabled = !box.checked; });
    close.addEventListener('click', function () { self.finish({ ret: 2, ticket: '', randstr: '' }); });
    verify.addEventListener('click', function () {
      verify.disabled = true;
      message.textContent = '';
      fetch(ticketUrl, { method: 'POST' })
        .then(function (response) { return response.json(); })
        .then(function (reply) {
          if (reply.code !== 200 || !reply.data) throw new Error(reply.message);
          self.finish({ ret: 0, ticket: reply.data.ticket, randstr: reply.data.randstr });
        })
        .catch(function () {
          message.textContent = 'The check could not be completed, please try again.';
          verify.disabled = !box.checked;
        });
    });
    this.overlay = overlay;
    document.body.append(overlay);
    box.focus();
  };

  window.TencentCaptcha = TencentCaptcha;
})();
)js";

}  // namespace

void registerCaptcha(http::Router& router, http::Server& server, Backend& backend) {
  // Served directly by the server as plain JavaScript, outside the router's JSON replies. no-cache
  // makes browsers revalidate the script, and nosniff keeps them from reading it as another type.
  server.onGet("/c/api/captcha/loader.js", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Cache-Control", "no-cache");
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_content(kLoaderScript, "text/javascript; charset=utf-8");
  });

  // Public because it is called before anyone signs in. The loader's Verify button posts here and
  // passes the reply's ticket and randstr to the page's callback.
  router.post("/captcha/ticket", Access::Public, [&backend](Call&) -> Outcome {
    const std::string ticket = auth::newToken();
    const std::string randstr = newRandstr();
    // Only the hash of the ticket is stored, bound to the randstr and to no user. The clear ticket
    // leaves the service only in this reply.
    store::storeTicket(backend.db, auth::secretHash(ticket), kPurpose, {std::nullopt, randstr},
                       store::nowMs() + kTicketLifetimeMs);
    return http::ok({{"ticket", ticket}, {"randstr", randstr}});
  });
}

// Returns nullopt only for a ticket from this service that is unexpired, unspent and bound to the
// given randstr. Every other case returns the same CaptchaFailed failure, so the reply never says
// which part was wrong.
std::optional<http::Failure> checkCaptcha(Backend& backend, http::Params& params) {
  // An absent ticket or randstr becomes an empty string, and the check below refuses it before the
  // store is touched.
  const auto ticket = params.text("ticket", 128).value_or("");
  const auto randstr = params.text("randstr", 64).value_or("");
  const http::Failure refused{http::Code::CaptchaFailed, "The security check failed, please try again."};
  if (ticket.empty() || randstr.empty()) return refused;
  // The ticket is taken, and so spent, before the randstr is compared. A wrong randstr still uses
  // the ticket up, and a second check with the same ticket fails.
  auto record = store::takeTicket(backend.db, auth::secretHash(ticket), kPurpose, store::nowMs());
  if (!record || record->bound != randstr) return refused;
  return std::nullopt;
}

}  // namespace vantu::api
