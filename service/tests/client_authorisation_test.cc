// Authorising another application: registration, the request's check, sign-in
// through its form, consent, and the single-use code exchanged for a token.
#include <sodium.h>

#include <httplib.h>

#include <functional>
#include <regex>

#include "tests/harness.h"

namespace vantu::testing {
namespace {

// The only address registered for the Notes client; a request or grant must repeat it exactly,
// since a path suffix or an added query string counts as a different address.
constexpr const char* kRedirect = "https://notes.example/callback";

class ClientAuthorisationTest : public ServiceTest {
 protected:
  // The base SetUp runs before the client and user are added to dataDir_. A failed registration
  // stops the test here, so later tests can use client_ without checking it.
  void SetUp() override {
    ServiceTest::SetUp();
    auto credentials = addClient(dataDir_, "Notes", kRedirect);
    ASSERT_TRUE(credentials.has_value());
    client_ = *credentials;
    ASSERT_TRUE(addUser(dataDir_, "reader@example.org", "reader password", "Reader", PasswordCost::Minimum));
  }

  // Sends the fields as query parameters for a GET or as a form body for a POST, to the service on
  // the loopback address. The Result is returned unchecked, so callers can see a failed connection
  // or read a body that is not an envelope.
  [[nodiscard]] httplib::Result raw(const std::string& path, const Fields& form, bool isPost,
                                    const std::string& token = "") {
    httplib::Client http("127.0.0.1", service_->port());
    httplib::Headers headers;
    // The token goes in as given, with no scheme prefix; an empty token sends no Authorization
    // header.
    if (!token.empty()) headers.emplace("Authorization", token);
    httplib::Params params(form.begin(), form.end());
    return isPost ? http.Post(path, headers, params) : http.Get(path, params, headers);
  }

  // The sign-in of the application's request; the reply body (a hand-over form, or an envelope).
  [[nodiscard]] std::string logIn(const Fields& extra = {}, const std::string& password = "reader password") {
    // The password is sent as md5 of its text, not as the text itself. The extra fields, such as
    // state or codeChallenge, are merged into these four base fields.
    Fields form{{"userName", "reader@example.org"},
                {"password", md5(password)},
                {"clientId", client_.clientId},
                {"redirectUri", kRedirect}};
    form.insert(extra.begin(), extra.end());
    auto result = raw("/c/oauth2/login", form, true);
    // A failed request gives an empty string, which later shows up as a parse failure or as an
    // empty code.
    return result ? result->body : "";
  }

  // Finds the hidden input named code in the hand-over form and takes its 64 lowercase hex digits.
  // It returns empty when the body is an envelope or the markup differs, which callers then assert
  // against.
  [[nodiscard]] static std::string codeIn(const std::string& form) {
    std::smatch found;
    return std::regex_search(form, found, std::regex("name=\"code\" value=\"([0-9a-f]{64})\"")) ? found[1].str() : "";
  }

  // The token endpoint's status and JSON.
  std::pair<int, json> exchange(const Fields& form) {
    // The status is 0 and the JSON is null when there is no reply at all.
    auto result = raw("/c/oauth2/token", form, true);
    if (!result) return {0, nullptr};
    // Parsing with exceptions off gives a discarded value for a non-JSON body, so a bad reply
    // fails the assertions instead of throwing.
    return {result->status, json::parse(result->body, nullptr, false)};
  }

  // Builds an authorisation_code grant that authenticates with the client secret. Tests change one
  // field at a time to produce each refusal.
  [[nodiscard]] Fields grant(const std::string& code) const {
    return {{"grant_type", "authorization_code"},
            {"code", code},
            {"client_id", client_.clientId},
            {"redirect_uri", kRedirect},
            {"client_secret", client_.clientSecret}};
  }

  // Set by SetUp; holds the clientId and clientSecret returned when Notes was registered.
  ClientCredentials client_;
};

// Builds an S256-style challenge: the SHA-256 digest of the verifier, encoded as URL-safe base64
// without padding.
std::string challengeOf(const std::string& verifier) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size());
  std::string text(sodium_base64_encoded_len(sizeof digest, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
  sodium_bin2base64(text.data(), text.size(), digest, sizeof digest, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  // sodium_base64_encoded_len counts a terminating NUL. For the 32-byte digest it gives 44, so
  // cutting at the NUL leaves the 43 characters of the challenge.
  text.resize(text.find('\0'));
  return text;
}

TEST_F(ClientAuthorisationTest, RegistrationTakesOnlyAbsoluteAddresses) {
  // These are refused in turn: an empty address, a relative one, one with no scheme, one with a
  // fragment, and one with a space in its host.
  for (const char* bad : {"", "callback", "://x", "https://notes.example/cb#top", "https://notes .example/cb"}) {
    auto added = addClient(dataDir_, "Bad", bad);
    ASSERT_FALSE(added.has_value()) << bad;
    EXPECT_EQ(added.error(), ServiceError::InvalidRedirect) << bad;
  }
  // A custom scheme with no host is accepted. It gets its own clientId and a 64-character secret.
  auto custom = addClient(dataDir_, "Desktop", "notes-app://authorised");
  ASSERT_TRUE(custom.has_value());
  EXPECT_NE(custom->clientId, client_.clientId);
  EXPECT_EQ(custom->clientSecret.size(), 64u);
}

TEST_F(ClientAuthorisationTest, RequestsNameARegisteredClientAndItsAddress) {
  struct Case {
    std::string clientId, redirect, challenge;
    int code;
  };
  // Cases are (client, address, challenge, expected code). The 43-character value from challengeOf
  // is accepted, but "short" gets 400.
  const std::vector<Case> cases = {
      {client_.clientId, kRedirect, "", 200},
      {"nobody", kRedirect, "", -2000},
      {client_.clientId, "https://evil.example/callback", "", -2001},
      {client_.clientId, std::string(kRedirect) + "/more", "", -2001},
      {client_.clientId, std::string(kRedirect) + "?next=https://evil.example", "", -2001},
      {client_.clientId, kRedirect, challengeOf(std::string(43, 'v')), 200},
      {client_.clientId, kRedirect, "short", 400},
  };
  for (const auto& c : cases) {
    Fields query{{"clientId", c.clientId}, {"redirectUri", c.redirect}};
    // The challenge is sent only when the case has one, so the plain cases test requests without
    // any challenge.
    if (!c.challenge.empty()) query.emplace("codeChallenge", c.challenge);
    auto result = raw("/c/oauth2/valid", query, false);
    ASSERT_TRUE(result);
    const auto body = json::parse(result->body, nullptr, false);
    EXPECT_EQ(body.value("code", 0), c.code) << c.redirect << " " << c.clientId;
    if (c.code == 200) {
      EXPECT_EQ(body["data"]["clientName"], "Notes");
    }
  }
  // An unregistered address is refused before any password is checked.
  Fields form{{"userName", "reader@example.org"},
              {"password", md5("reader password")},
              {"clientId", client_.clientId},
              {"redirectUri", "https://evil.example/callback"}};
  auto refused = raw("/c/oauth2/login", form, true);
  ASSERT_TRUE(refused);
  EXPECT_EQ(json::parse(refused->body, nullptr, false).value("code", 0), -2001);
  // The refused address must not appear anywhere in the reply.
  EXPECT_EQ(refused->body.find("evil.example"), std::string::npos);
}

TEST_F(ClientAuthorisationTest, ACodeBuysOneTokenForItsClientAndAddress) {
  // A wrong password gives an envelope with -1001 instead of a hand-over form.
  EXPECT_EQ(json::parse(logIn({}, "wrong password"), nullptr, false).value("code", 0), -1001);

  const std::string form = logIn({{"state", "s<1>&\""}});
  EXPECT_NE(form.find("action=\"https://notes.example/callback\""), std::string::npos) << form;
  EXPECT_NE(form.find("name=\"state\" value=\"s&lt;1&gt;&amp;&quot;\""), std::string::npos) << form;
  const std::string code = codeIn(form);
  ASSERT_FALSE(code.empty()) << form;
  auto [status, token] = exchange(grant(code));
  ASSERT_EQ(status, 200) << token;
  EXPECT_EQ(token["token_type"], "Bearer");
  // The issued access token works as an Authorization token on the service's own /userInfo.
  EXPECT_EQ(get("/userInfo", {}, token["access_token"]).data()["email"], "reader@example.org");
  // Single use.
  EXPECT_EQ(exchange(grant(code)).second["error"], "invalid_grant");

  struct Case {
    const char* name;
    std::function<void(Fields&)> change;
    int status;
    const char* error;
  };
  // Each case changes one field of an otherwise valid grant and names the status and error it
  // expects.
  const std::vector<Case> refusals = {
      {"another address", [](Fields& f) { f.find("redirect_uri")->second = "https://notes.example/other"; }, 400,
       "invalid_grant"},
      {"wrong secret", [](Fields& f) { f.find("client_secret")->second = "guess"; }, 401, "invalid_client"},
      {"unknown client", [](Fields& f) { f.find("client_id")->second = "nobody"; }, 401, "invalid_client"},
      {"another grant", [](Fields& f) { f.find("grant_type")->second = "password"; }, 400, "unsupported_grant_type"},
  };
  for (const auto& c : refusals) {
    // Each case gets a fresh code, so a refusal comes from the changed field and not from a code
    // already spent.
    Fields request = grant(codeIn(logIn()));
    c.change(request);
    auto [refusedStatus, body] = exchange(request);
    EXPECT_EQ(refusedStatus, c.status) << c.name;
    EXPECT_EQ(body["error"], c.error) << c.name;
    // A refused exchange must not issue a token.
    EXPECT_FALSE(body.contains("access_token")) << c.name;
  }

  // Another registered client cannot spend this client's code.
  auto other = addClient(dataDir_, "Other", kRedirect);
  // The second client authenticates correctly with its own secret and the same address. It still
  // gets invalid_grant, not invalid_client, because the code was issued to Notes.
  ASSERT_TRUE(other.has_value());
  Fields stolen = grant(codeIn(logIn()));
  stolen.find("client_id")->second = other->clientId;
  stolen.find("client_secret")->second = other->clientSecret;
  EXPECT_EQ(exchange(stolen).second["error"], "invalid_grant");
}

TEST_F(ClientAuthorisationTest, AChallengedCodeNeedsItsVerifier) {
  // A verifier longer than the 43 characters challengeOf produces, used with method S256.
  const std::string verifier = "a-verifier-of-more-than-forty-three-characters-0123456789";
  const Fields challenged{{"codeChallenge", challengeOf(verifier)}, {"codeChallengeMethod", "S256"}};
  struct Case {
    const char* name;
    std::string verifier;  // empty: the secret instead
    int status;
  };
  for (const Case& c : std::vector<Case>{
           {"secret only", "", 400}, {"wrong verifier", verifier + "x", 400}, {"its verifier", verifier, 200}}) {
    // Each case signs in with the challenge fields, so each code is bound to that challenge.
    Fields request = grant(codeIn(logIn(challenged)));
    if (!c.verifier.empty()) {
      // The verifier cases drop the secret, so the exchange depends on the verifier alone. Sending
      // the secret alone gets 400.
      request.erase("client_secret");
      request.emplace("code_verifier", c.verifier);
    }
    EXPECT_EQ(exchange(request).first, c.status) << c.name;
  }
}

TEST_F(ClientAuthorisationTest, ASignedInUserWhoConsentedIsHandedOverAtOnce) {
  const Fields query{{"clientId", client_.clientId}, {"redirectUri", kRedirect}};
  // Signs the reader in directly to get a session token for the requests below.
  auto reader = post("/v2/login", {{"userName", "reader@example.org"}, {"password", md5("reader password")}});
  const std::string session = reader.data()["token"];
  // Not yet consented: the form is shown.
  EXPECT_EQ(json::parse(raw("/c/oauth2/valid", query, false, session)->body, nullptr, false).value("code", 0), 200);
  // Signing in through the form records the reader's consent for Notes.
  ASSERT_FALSE(codeIn(logIn()).empty());
  // Now the same request returns a hand-over form whose code is exchanged successfully on the next
  // line.
  const std::string handedOver = raw("/c/oauth2/valid", query, false, session)->body;
  EXPECT_EQ(exchange(grant(codeIn(handedOver))).first, 200) << handedOver;
  // Another user's consent is their own.
  EXPECT_EQ(json::parse(raw("/c/oauth2/valid", query, false, token_)->body, nullptr, false).value("code", 0), 200);
}

}  // namespace
}  // namespace vantu::testing
