// Sign-up, sign-in (by code and by password) and password reset: the routes
// used before there is a session.
#include "api/addresses.h"
#include "api/backend.h"
#include "api/stand_ins/captcha.h"
#include "api/verification.h"
#include "store/accounts.h"
#include "text/ascii.h"

#include <httplib.h>

namespace vantu::api {
namespace {

using http::Access;
using http::Call;
using http::Code;
using http::fail;
using http::ok;
using http::Outcome;
using store::CodePurpose;

// Limit on the nickname given at sign-up; the nickname itself is optional.
constexpr std::size_t kNickNameLimit = 30;

// Typed passwords are digested on arrival, so every route stores the same verifier.
std::optional<std::string> typedPasswordDigest(http::Params& params, const char* name) {
  // Takes the plain password (within the limit given to required()) and needs at least 8
  // characters as countChars counts them. It returns the hex MD5 of the typed text, the same form
  // digestParam accepts, and returns nothing after any earlier failure on params.
  auto typed = params.required(name, 128);
  if (params.failure()) return std::nullopt;
  if (http::countChars(typed) < 8) {
    params.reject("the password must be at least 8 characters");
    return std::nullopt;
  }
  return auth::md5Hex(typed);
}

// Serves routes whose clients send the password already digested: the value must pass
// auth::isDigest, and it is returned as given.
std::optional<std::string> digestParam(http::Params& params, const char* name) {
  auto digest = params.required(name, 64);
  if (params.failure()) return std::nullopt;
  if (!auth::isDigest(digest)) {
    params.reject(std::string(name) + " must be the 32-digit lower-case MD5 digest");
    return std::nullopt;
  }
  return digest;
}

Outcome signedIn(Backend& backend, std::int64_t userId, std::int64_t lifetimeMs) {
  // Opens a session of the given lifetime and answers with its token and the user id as a string.
  return ok({{"token", openSession(backend, userId, lifetimeMs)}, {"id", std::to_string(userId)}});
}

}  // namespace

// The same answer, after the same work, for an unknown account, one without a
// password and a wrong password. Repeated failures per address and per peer are
// refused before any hashing, with the same code.
std::expected<std::int64_t, http::Failure> checkPassword(Backend& backend, Call& call, Code wrong,
                                                         const char* wrongText) {
  auto userName = call.params.required("userName", 254);
  auto digest = digestParam(call.params, "password");
  if (auto f = call.params.failure()) return std::unexpected(*f);
  auto address = parseAddress(userName);
  // Throttling is keyed on the normalized address when userName parses, and on its lower-cased
  // text otherwise, so unparseable names are still counted.
  const std::string key = address ? address->value : ascii::lower(userName);
  const std::string& peer = call.request.remote_addr;
  if (!backend.signIns.admits(key, peer)) return fail(wrong, "Too many failed sign-ins; please try again later");
  // A userName that is not an address is never looked up; it goes to verify with an empty
  // verifier, like an unknown account.
  auto user = address ? store::findUserByAddress(backend.db, address->value) : std::nullopt;
  const auto check = backend.passwords.verify(user ? user->passwordVerifier : "", *digest);
  // A busy hasher is answered with hashingBusy and is not counted as a failed attempt.
  if (check == auth::PasswordCheck::Busy) return hashingBusy();
  if (check == auth::PasswordCheck::Mismatch) {
    // A failure is recorded against both the key and the peer; success is reported for the key
    // only.
    backend.signIns.failed(key, peer);
    return fail(wrong, wrongText);
  }
  backend.signIns.succeeded(key);
  // Reaching here relies on verify reporting a mismatch for an empty verifier, so user is set.
  return user->id;
}

namespace {

Outcome passwordSignIn(Backend& backend, Call& call, Code wrong, const char* wrongText, std::int64_t lifetimeMs) {
  // Shared by both password routes, which differ only in failure code, message and session
  // lifetime.
  auto userId = checkPassword(backend, call, wrong, wrongText);
  if (!userId) return std::unexpected(userId.error());
  return signedIn(backend, *userId, lifetimeMs);
}

Outcome resetPassword(Backend& backend, Call& call, bool typed, Code wrongCode) {
  auto userName = call.params.required("userName", 254);
  auto code = call.params.required("code", 16);
  // When typed is set, the new password arrives plain and is digested here; otherwise the client
  // must send the digest.
  auto digest = typed ? typedPasswordDigest(call.params, "newPassword") : digestParam(call.params, "newPassword");
  if (auto f = call.params.failure()) return std::unexpected(*f);
  auto address = parseAddress(userName);
  auto user = address ? store::findUserByAddress(backend.db, address->value) : std::nullopt;
  // An unknown account is answered before the code is checked.
  if (!user) return fail(Code::NoAccount, "No matching accounts have been found.");
  // The final true uses the code up, unlike the check in /code/valid.
  if (!codeMatches(backend, address->value, CodePurpose::Identity, code, true)) {
    return fail(wrongCode, "Incorrect verification code");
  }
  // A busy hasher stops the reset before anything is written, leaving the old password and
  // sessions in place.
  auto verifier = backend.passwords.verifier(*digest);
  if (!verifier) return hashingBusy();
  store::setPassword(backend.db, user->id, *verifier);
  // A reset password ends every session, including any opened with the old one.
  store::endAllSessions(backend.db, user->id);
  return ok();
}

}  // namespace

void registerSignIn(http::Router& router, Backend& backend) {
  router.post("/v2/register/code", Access::Public, [&backend](Call& call) -> Outcome {
    auto address = addressParam(call.params);
    if (auto f = call.params.failure()) return std::unexpected(*f);
    // Texting a code costs money and reaches a person: mobile numbers pass the captcha first
    // (before anything is said about the number).
    if (address->isMobile) {
      if (auto refused = checkCaptcha(backend, call.params)) return std::unexpected(*refused);
    }
    // Email addresses skip the captcha and reach this check directly.
    if (store::addressTaken(backend.db, address->value)) {
      return fail(Code::AddressTaken, "This email address is already registered.");
    }
    return sendCode(backend, address->value, CodePurpose::SignUp);
  });

  router.get("/code/valid", Access::Public, [&backend](Call& call) -> Outcome {
    // type 1 checks a sign-up code and also refuses a registered address; type 2 checks an
    // Identity code, the purpose password reset uses.
    auto type = call.params.integer("type", 1, 2);
    auto code = call.params.required("code", 16);
    auto address = addressParam(call.params);
    // An absent or out-of-range type is recorded as a rejection, so *type below is read only once
    // failure() is clear.
    if (!type) call.params.reject("missing parameter type");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    if (*type == 1 && store::addressTaken(backend.db, address->value)) {
      return fail(Code::AddressTaken, "This email address is already registered.");
    }
    // Checking does not use the code up: the step that acts on it does.
    const auto purpose = *type == 1 ? CodePurpose::SignUp : CodePurpose::Identity;
    if (!codeMatches(backend, address->value, purpose, code, false)) {
      return fail(Code::WrongCode, "The verification code is wrong.");
    }
    return ok();
  });

  router.post("/v2/register", Access::Public, [&backend](Call& call) -> Outcome {
    // A missing nickname becomes an empty one.
    auto nickName = call.params.text("nickName", kNickNameLimit).value_or("");
    auto code = call.params.required("code", 16);
    auto digest = typedPasswordDigest(call.params, "password");
    auto address = addressParam(call.params);
    if (auto f = call.params.failure()) return std::unexpected(*f);
    if (store::addressTaken(backend.db, address->value)) {
      return fail(Code::AddressTaken, "This email address is already registered.");
    }
    if (!codeMatches(backend, address->value, CodePurpose::SignUp, code, true)) {
      return fail(Code::WrongCode, "The verification code is wrong.");
    }
    auto verifier = backend.passwords.verifier(*digest);
    if (!verifier) return hashingBusy();
    // The address fills the first slot for email, or the second slot for a mobile number; the
    // other slot is left empty.
    store::NewUser user{address->isMobile ? "" : address->value, address->isMobile ? address->value : "", nickName,
                        *verifier};
    auto id = store::createUser(backend.db, user);
    // Any createUser failure is answered as an already registered address.
    if (!id) return fail(Code::AddressTaken, "This email address is already registered.");
    return signedIn(backend, *id, kLongSessionMs);
  });

  router.post("/quickLogin/code", Access::Public, [&backend](Call& call) -> Outcome {
    auto address = addressParam(call.params);
    // Any parameter problem here is reported as a bad address, whatever its kind.
    if (call.params.failure()) return fail(Code::BadAddress, "Incorrect phone number or email address");
    if (address->isMobile) {
      if (auto refused = checkCaptcha(backend, call.params)) return std::unexpected(*refused);
    }
    return sendCode(backend, address->value, CodePurpose::SignIn);
  });

  // Signing in by code opens the account on first use.
  router.post("/quickLogin", Access::Public, [&backend](Call& call) -> Outcome {
    auto code = call.params.required("code", 16);
    auto address = addressParam(call.params);
    if (auto f = call.params.failure()) return std::unexpected(*f);
    if (!codeMatches(backend, address->value, CodePurpose::SignIn, code, true)) {
      return fail(Code::WrongCodeShort, "Incorrect code");
    }
    // An existing account signs in directly with a long session.
    if (auto user = store::findUserByAddress(backend.db, address->value)) {
      return signedIn(backend, user->id, kLongSessionMs);
    }
    // A new account gets no nickname and an empty verifier, the same value checkPassword verifies
    // against for an unknown account.
    store::NewUser user{address->isMobile ? "" : address->value, address->isMobile ? address->value : "", "", ""};
    auto id = store::createUser(backend.db, user);
    if (!id) return fail(Code::AddressTaken, "This email address is already registered.");
    return signedIn(backend, *id, kLongSessionMs);
  });

  router.post("/v2/login", Access::Public, [&backend](Call& call) {
    return passwordSignIn(backend, call, Code::WrongAccountOrPassword, "Email or password is incorrect",
                          kLongSessionMs);
  });

  router.post("/login", Access::Public, [&backend](Call& call) -> Outcome {
    // autoLogin picks the long session; without it the session is short.
    const bool stay = call.params.flag("autoLogin").value_or(false);
    return passwordSignIn(backend, call, Code::WrongPassword, "Wrong Password",
                          stay ? kLongSessionMs : kShortSessionMs);
  });

  router.get("/password/forget", Access::Public, [&backend](Call& call) -> Outcome {
    auto userName = call.params.required("userName", 254);
    if (auto f = call.params.failure()) return std::unexpected(*f);
    auto address = parseAddress(userName);
    // Unparseable names and unknown accounts get the same answer; a code goes out only to a
    // registered address.
    if (!address || !store::findUserByAddress(backend.db, address->value)) {
      return fail(Code::NoAccount, "No matching accounts have been found.");
    }
    // The code is sent for the Identity purpose, the one resetPassword checks.
    return sendCode(backend, address->value, CodePurpose::Identity);
  });

  // The v2 route takes a digest and reports WrongCodeShort; the older route takes the plain
  // password and reports WrongCode.
  router.post("/v2/password/reset", Access::Public,
              [&backend](Call& call) { return resetPassword(backend, call, false, Code::WrongCodeShort); });
  router.post("/password/reset", Access::Public,
              [&backend](Call& call) { return resetPassword(backend, call, true, Code::WrongCode); });
}

}  // namespace vantu::api
