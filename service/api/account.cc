// The signed-in user's own account: profile, password, addresses, API key,
// deletion and sign-out.
#include "api/addresses.h"
#include "api/backend.h"
#include "api/records.h"
#include "api/verification.h"
#include "store/accounts.h"

namespace vantu::api {
namespace {

using http::Access;
using http::Call;
using http::Code;
using http::fail;
using http::ok;
using http::Outcome;
using store::CodePurpose;

// Reads the parameter with a 64-character limit and accepts it only if auth::isDigest does.
// params.failure() covers every parameter read so far, so a failure from an earlier parameter also
// makes this return nullopt. Callers therefore check failure() once before dereferencing either
// result.
std::optional<std::string> digestParam(http::Params& params, const char* name) {
  auto digest = params.required(name, 64);
  if (!params.failure() && !auth::isDigest(digest)) {
    params.reject(std::string(name) + " must be the 32-digit lower-case MD5 digest");
  }
  if (params.failure()) return std::nullopt;
  return digest;
}

// value() throws std::bad_optional_access if the row is missing.
store::User currentUser(Backend& backend, const Call& call) {
  // The session check just found this user; cascading deletes end sessions with it.
  return store::findUser(backend.db, call.session.userId).value();
}

// Step 1 or 2 of changing the e-mail address or mobile number: a code to the
// current value (firstStep) or to the new one.
Outcome changeCode(Backend& backend, Call& call, bool mobile) {
  auto text = call.params.required(mobile ? "mobile" : "email", 254);
  auto firstStep = call.params.flag("firstStep");
  if (auto f = call.params.failure()) return std::unexpected(*f);
  auto address = parseAddress(text);
  // The route fixes the kind, so an e-mail address sent to the mobile route, or the reverse, fails
  // just as an unparsable one does.
  if (!address || address->isMobile != mobile) {
    return fail(Code::NoAccount, mobile ? "Incorrect phone number" : "The email address is incorrect");
  }
  const auto user = currentUser(backend, call);
  // An absent firstStep counts as false, which means the code goes to the new address.
  if (firstStep.value_or(false)) {
    // The comparison is between the parsed form, with e-mail lower-cased, and the stored value as
    // it is.
    if (address->value != (mobile ? user.mobile : user.email)) {
      return fail(Code::NoAccount, mobile ? "Incorrect phone number" : "The email address is incorrect");
    }
    return sendCode(backend, address->value, CodePurpose::Identity);
  }
  // A taken address is refused before any code is sent. changeAddress also maps a failed setEmail
  // or setMobile to the same AddressTaken reply.
  if (store::addressTaken(backend.db, address->value)) {
    return fail(Code::AddressTaken, "This address is already registered.");
  }
  return sendCode(backend, address->value, CodePurpose::NewAddress);
}

Outcome changeAddress(Backend& backend, Call& call, bool mobile) {
  const std::string kind = mobile ? "Mobile" : "Email";
  // Parameter names are built from kind: newEmail and oldEmail, or newMobile and oldMobile. The
  // old pair is optional because an account without a current address skips that check.
  auto newText = call.params.required("new" + kind, 254);
  auto newCode = call.params.required("newCode", 16);
  auto oldText = call.params.text("old" + kind, 254).value_or("");
  auto oldCode = call.params.text("oldCode", 16).value_or("");
  if (auto f = call.params.failure()) return std::unexpected(*f);
  auto fresh = parseAddress(newText);
  if (!fresh || fresh->isMobile != mobile) return fail(Code::BadRequest, "new" + kind + " is not valid");
  const auto user = currentUser(backend, call);
  const std::string current = mobile ? user.mobile : user.email;
  // An account that has an address proves it holds it before replacing it.
  if (!current.empty()) {
    auto old = parseAddress(oldText);
    if (!old || old->value != current) return fail(Code::NoAccount, "The current address does not match");
    if (!codeMatches(backend, current, CodePurpose::Identity, oldCode, false)) {
      return fail(Code::WrongCode, "The verification code is wrong.");
    }
  }
  // Both codes are checked with the last argument false before anything changes, so a wrong code
  // or a taken address leaves the account untouched.
  if (!codeMatches(backend, fresh->value, CodePurpose::NewAddress, newCode, false)) {
    return fail(Code::WrongCode, "The verification code is wrong.");
  }
  auto changed =
      mobile ? store::setMobile(backend.db, user.id, fresh->value) : store::setEmail(backend.db, user.id, fresh->value);
  if (!changed) return fail(Code::AddressTaken, "This address is already registered.");
  // The same codes are checked again with true only after the store accepted the new address, and
  // those results are ignored.
  if (!current.empty()) (void)codeMatches(backend, current, CodePurpose::Identity, oldCode, true);
  (void)codeMatches(backend, fresh->value, CodePurpose::NewAddress, newCode, true);
  return ok();
}

}  // namespace

void registerAccount(http::Router& router, Backend& backend) {
  router.get("/userInfo", Access::Session, [&backend](Call& call) -> Outcome {
    // Returns the user row together with store::thirdAccounts for the same user.
    return ok(userJson(currentUser(backend, call), store::thirdAccounts(backend.db, call.session.userId)));
  });

  router.post("/user/update", Access::Session, [&backend](Call& call) -> Outcome {
    auto nickName = call.params.required("nickName", 30);
    if (auto f = call.params.failure()) return std::unexpected(*f);
    store::setNickName(backend.db, call.session.userId, nickName);
    return ok();
  });

  router.post("/user/password", Access::Session, [&backend](Call& call) -> Outcome {
    auto oldDigest = digestParam(call.params, "oldPassword");
    auto newDigest = digestParam(call.params, "password");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    const auto user = currentUser(backend, call);
    // An account without a verifier must use /password/new, since there is no old password to
    // check.
    if (user.passwordVerifier.empty()) return fail(Code::BadRequest, "No password is set yet; set a first password");
    const auto check = backend.passwords.verify(user.passwordVerifier, *oldDigest);
    // Busy is answered with hashingBusy rather than being treated as a wrong password.
    if (check == auth::PasswordCheck::Busy) return hashingBusy();
    if (check == auth::PasswordCheck::Mismatch) return fail(Code::Unknown, "Your password is incorrect.");
    auto verifier = backend.passwords.verifier(*newDigest);
    if (!verifier) return hashingBusy();
    store::setPassword(backend.db, user.id, *verifier);
    // Sessions are ended only after the new verifier is stored. If hashing is busy, the request
    // stops earlier with both the password and the sessions unchanged.
    store::endAllSessions(backend.db, user.id);
    return ok();
  });

  router.post("/password/new", Access::Session, [&backend](Call& call) -> Outcome {
    auto digest = digestParam(call.params, "password");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    // This is the mirror of /user/password: this route only sets a first password, so there is no
    // old one to verify.
    if (!currentUser(backend, call).passwordVerifier.empty()) {
      return fail(Code::BadRequest, "A password is already set; change it with the old one");
    }
    auto verifier = backend.passwords.verifier(*digest);
    if (!verifier) return hashingBusy();
    store::setPassword(backend.db, call.session.userId, *verifier);
    return ok();
  });

  router.get("/email/update/code", Access::Session,
             [&backend](Call& call) { return changeCode(backend, call, false); });
  router.get("/mobile/update/code", Access::Session,
             [&backend](Call& call) { return changeCode(backend, call, true); });
  router.post("/v2/user/email/update", Access::Session,
              [&backend](Call& call) { return changeAddress(backend, call, false); });
  router.post("/user/mobile/update", Access::Session,
              [&backend](Call& call) { return changeAddress(backend, call, true); });

  router.get("/user/apiKey", Access::Session, [&backend](Call& call) -> Outcome {
    const auto user = currentUser(backend, call);
    // When no key is stored, the reply is null rather than an error.
    if (user.apiKeySealed.empty()) return ok(nullptr);
    auto key = backend.sealer.open(user.apiKeySealed);
    if (!key) return fail(Code::Unknown, "The stored API key cannot be read; create a new one");
    return ok(*key);
  });

  router.post("/user/createApiKey", Access::Session, [&backend](Call& call) -> Outcome {
    // The key is stored twice. secretHash(key) is what /save/{key} looks up through
    // store::userByApiKey, and the sealed copy lets /user/apiKey show the key again.
    const std::string key = "vk_" + auth::newToken();
    store::setApiKey(backend.db, call.session.userId, auth::secretHash(key), backend.sealer.seal(key));
    return ok(key);
  });

  router.post("/user/closeApiKey", Access::Session, [&backend](Call& call) -> Outcome {
    store::clearApiKey(backend.db, call.session.userId);
    return ok();
  });

  router.post("/v2/user/delete", Access::Session, [&backend](Call& call) -> Outcome {
    auto typed = call.params.required("userName", 254);
    if (auto f = call.params.failure()) return std::unexpected(*f);
    const auto user = currentUser(backend, call);
    // The typed name must equal displayName(user) exactly before store::deleteUser runs.
    if (typed != displayName(user)) return fail(Code::BadRequest, "The name typed does not match the account");
    store::deleteUser(backend.db, user.id);
    return ok();
  });

  router.post("/logout", Access::Session, [&backend](Call& call) -> Outcome {
    // Ends the session by the hash of the token this call came with, unlike the endAllSessions
    // call after a password change.
    store::endSession(backend.db, call.session.tokenHash);
    return ok();
  });
}

}  // namespace vantu::api
