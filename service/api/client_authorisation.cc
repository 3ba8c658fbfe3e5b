// Authorising another application to act for a user: the request's check, the
// sign-in through its form, and the exchange of the single-use code for a token.
// The code returns only to the address registered for the application, and is
// bound to it, to the application and, when the request carried one, to its
// PKCE challenge (S256); without a challenge the application's secret is needed.
#include <sodium.h>

#include <httplib.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "api/backend.h"
#include "http/html_escape.h"
#include "http/server.h"
#include "store/oauth_clients.h"
#include "store/one_time_tickets.h"

namespace vantu::api {
namespace {

using http::Access;
using http::Call;
using http::Code;
using http::fail;
using http::Outcome;
using nlohmann::json;

constexpr std::int64_t kCodeLifetimeMs = 60'000;
constexpr const char* kCodePurpose = "oauth-code";

struct Request {
  store::OAuthClient client;
  std::string state;
  std::string codeChallenge;
};

bool base64UrlText(std::string_view text) {
  return text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_") ==
         std::string_view::npos;
}

// The application and its return address as registered, and the optional PKCE challenge.
std::expected<Request, http::Failure> readRequest(Backend& backend, Call& call) {
  auto clientId = call.params.required("clientId", 128);
  auto redirectUri = call.params.required("redirectUri", 2048);
  auto state = call.params.text("state", 512).value_or("");
  auto challenge = call.params.text("codeChallenge", 128).value_or("");
  auto method = call.params.text("codeChallengeMethod", 16).value_or(challenge.empty() ? "" : "S256");
  if (auto f = call.params.failure()) return std::unexpected(*f);
  if (!challenge.empty() && (method != "S256" || challenge.size() != 43 || !base64UrlText(challenge))) {
    return fail(Code::BadRequest, "codeChallenge must be the S256 challenge of a PKCE verifier");
  }
  auto client = store::findOAuthClient(backend.db, clientId);
  if (!client) return fail(Code::UnknownClient, "Invalid client_id");
  if (client->redirectUri != redirectUri) return fail(Code::UnregisteredRedirect, "Invalid redirect_uri");
  return Request{std::move(*client), std::move(state), std::move(challenge)};
}

// A new code for `userId`, and the form that carries it (and the state) to the
// application's address; the page inserts the form and submits it.
Outcome handOver(Backend& backend, const Request& request, std::int64_t userId) {
  const std::string code = auth::newToken();
  const json bound = {{"clientId", request.client.clientId},
                      {"redirectUri", request.client.redirectUri},
                      {"codeChallenge", request.codeChallenge}};
  store::storeTicket(backend.db, auth::secretHash(code), kCodePurpose, {userId, bound.dump()},
                     store::nowMs() + kCodeLifetimeMs);
  spdlog::info("user {} authorised application {}", userId, request.client.clientId);
  std::string form = "<form method=\"post\" action=\"" + http::escapeHtml(request.client.redirectUri) +
                     "\"><input type=\"hidden\" name=\"code\" value=\"" + code + "\">";
  if (!request.state.empty()) {
    form += "<input type=\"hidden\" name=\"state\" value=\"" + http::escapeHtml(request.state) + "\">";
  }
  form += "</form>";
  http::Reply reply;
  reply.file = http::FileBody{std::move(form), "text/html; charset=utf-8", ""};
  return reply;
}

std::string base64Url(const unsigned char* bytes, std::size_t size) {
  std::string text(sodium_base64_encoded_len(size, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes, size, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  text.resize(text.find('\0'));
  return text;
}

bool sameBytes(const std::string& a, const std::string& b) {
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

void tokenError(httplib::Response& res, int status, const char* error, const char* description) {
  res.status = status;
  res.set_header("Cache-Control", "no-store");
  res.set_content(json{{"error", error}, {"error_description", description}}.dump(), "application/json");
}

// The token request of the authorisation-code grant, answered in OAuth's own form.
void exchangeCode(Backend& backend, const httplib::Request& req, httplib::Response& res) {
  if (req.get_param_value("grant_type") != "authorization_code") {
    return tokenError(res, 400, "unsupported_grant_type", "Only authorization_code is supported");
  }
  // Taken first: a code is spent by any attempt, right or wrong.
  auto ticket =
      store::takeTicket(backend.db, auth::secretHash(req.get_param_value("code")), kCodePurpose, store::nowMs());
  auto client = store::findOAuthClient(backend.db, req.get_param_value("client_id"));
  if (!client) return tokenError(res, 401, "invalid_client", "Unknown client_id");
  if (!ticket || !ticket->userId) return tokenError(res, 400, "invalid_grant", "The code is unknown, used or expired");
  const json bound = json::parse(ticket->bound, nullptr, false);
  if (!bound.is_object() || bound.value("clientId", "") != client->clientId ||
      bound.value("redirectUri", "") != req.get_param_value("redirect_uri")) {
    return tokenError(res, 400, "invalid_grant", "The code was issued to another client or address");
  }
  const std::string challenge = bound.value("codeChallenge", "");
  if (!challenge.empty()) {
    const std::string verifier = req.get_param_value("code_verifier");
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size());
    if (verifier.size() < 43 || !sameBytes(base64Url(digest, sizeof digest), challenge)) {
      return tokenError(res, 400, "invalid_grant", "The code_verifier does not match the challenge");
    }
  } else if (!sameBytes(auth::secretHash(req.get_param_value("client_secret")), client->secretHash)) {
    return tokenError(res, 401, "invalid_client", "Wrong client_secret");
  }
  res.set_header("Cache-Control", "no-store");
  res.set_content(json{{"access_token", openSession(backend, *ticket->userId, kLongSessionMs)},
                       {"token_type", "Bearer"},
                       {"expires_in", kLongSessionMs / 1000}}
                      .dump(),
                  "application/json");
}

}  // namespace

void registerClientAuthorisation(http::Router& router, http::Server& server, Backend& backend) {
  // A browser already signed in, whose user let this application in before, is
  // handed over at once; otherwise the page shows the sign-in form.
  router.get("/oauth2/valid", Access::Public, [&backend](Call& call) -> Outcome {
    auto request = readRequest(backend, call);
    if (!request) return std::unexpected(request.error());
    auto session = authenticator(backend)(call.request.get_header_value("Authorization"));
    if (session && store::hasConsent(backend.db, session->userId, request->client.clientId)) {
      return handOver(backend, *request, session->userId);
    }
    return http::ok({{"clientName", request->client.name}});
  });
  // Signing in through the application's request is the user's consent to it.
  router.post("/oauth2/login", Access::Public, [&backend](Call& call) -> Outcome {
    auto request = readRequest(backend, call);
    if (!request) return std::unexpected(request.error());
    auto userId = checkPassword(backend, call, Code::WrongPassword, "Wrong Password");
    if (!userId) return std::unexpected(userId.error());
    store::recordConsent(backend.db, *userId, request->client.clientId);
    return handOver(backend, *request, *userId);
  });
  server.onPost("/c/oauth2/token",
                [&backend](const httplib::Request& req, httplib::Response& res) { exchangeCode(backend, req, res); });
}

}  // namespace vantu::api
