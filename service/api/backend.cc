/*
 * Issues session tokens, announces saved cards to their owner's other windows, and builds the
 * request authenticator. A new token goes to the client, and the database keeps only its secret
 * hash. The authenticator hashes each presented token the same way before looking up its user.
 * That hash then identifies the session, and it is the `sourceSession` that announceSavedCard
 * passes on with each event.
 */
#include "api/backend.h"

#include "store/accounts.h"

namespace vantu::api {

std::string openSession(Backend& backend, std::int64_t userId, std::int64_t lifetimeMs) {
  std::string token = auth::newToken();
  store::createSession(backend.db, userId, auth::secretHash(token), store::nowMs() + lifetimeMs);
  return token;
}

void announceSavedCard(Backend& backend, std::int64_t userId, const store::Card& card,
                       const std::string& sourceSession) {
  backend.events.publish({userId,
                          kCardSavedEvent,
                          {{"userSearchEngineID", std::to_string(card.id)},
                           {"title", card.title},
                           {"type", static_cast<int>(card.type)},
                           {"cover", card.cover}},
                          sourceSession});
}

http::Authenticator authenticator(Backend& backend) {
  return [&backend](std::string_view header) -> std::expected<http::Session, http::Failure> {
    std::string_view token = header;
    // Only the exact "Bearer " prefix (7 characters) is stripped, so "Bearer abc" becomes "abc"; a
    // value without it is taken as the token itself.
    if (token.starts_with("Bearer ")) token.remove_prefix(7);
    if (token.empty()) return std::unexpected(http::Failure{http::Code::TokenMissing, "Invalid Token"});
    const std::string hash = auth::secretHash(token);
    auto user = store::sessionUser(backend.db, hash);
    if (user) return http::Session{*user, hash};
    // An expired session is told apart from an unknown token, so the client gets its own code and
    // a sign-in prompt.
    if (user.error() == store::SessionError::Expired) {
      return std::unexpected(
          http::Failure{http::Code::TokenExpired, "Your login information has expired, please log in again."});
    }
    return std::unexpected(http::Failure{http::Code::TokenUnknown, "Token is invalid"});
  };
}

}  // namespace vantu::api
