/*
 * Issues and checks verification codes. sendCode draws a code, stores only its hash for the target
 * and purpose, and then hands the plain code to the sender. codeMatches hashes a submitted code
 * the same way and asks the store for a match.
 */
#include "api/verification.h"

namespace vantu::api {

http::Outcome sendCode(Backend& backend, const std::string& target, store::CodePurpose purpose) {
  const std::string code = auth::newCode();
  auto stored = store::storeCode(backend.db, target, purpose, auth::secretHash(code));
  if (!stored) {
    return http::fail(http::Code::SendLimit,
                      stored.error() == store::CodeError::TooSoon
                          ? "A code was sent less than a minute ago. Please wait before asking again."
                          : "You have reached a limit for email sending service today.");
  }
  if (!backend.codes.send(target, code)) return http::fail(http::Code::Unknown, "The code could not be sent");
  return http::ok();
}

bool codeMatches(Backend& backend, const std::string& target, store::CodePurpose purpose, const std::string& code,
                 bool consume) {
  // Codes from newCode are always four digits, so any other length fails without a store lookup.
  if (code.size() != 4) return false;
  return store::checkCode(backend.db, target, purpose, auth::secretHash(code), consume).has_value();
}

}  // namespace vantu::api
