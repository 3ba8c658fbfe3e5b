// Embedding API of the library service: run it in-process on a loopback port,
// or manage accounts of a data directory without running it.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vantu {

// Argon2id cost. Interactive for real use; Minimum keeps test suites fast.
enum class PasswordCost { Interactive, Minimum };

struct SmtpSettings {
  std::string url;  // e.g. "smtps://mail.example.org:465"
  std::string user;
  std::string password;
  std::string from;  // sender address
};

// Notion and Readwise themselves, when a deployment configures them; otherwise the service
// plays both on its own (nothing leaves it).
struct NotionSettings {
  std::string clientId;  // of the deployment's public Notion integration; empty: the stand-in
  std::string clientSecret;
  // Registered with that integration: this service's public address + "/c/api/notion/callback".
  std::string redirectUri;
  std::string api = "https://api.notion.com";
};

struct ReadwiseSettings {
  std::string api;  // e.g. "https://readwise.io"; empty: the stand-in
};

struct ServiceOptions {
  std::filesystem::path dataDir;
  std::string host = "127.0.0.1";
  std::uint16_t port = 0;        // 0 picks a free port
  std::uint16_t socketPort = 0;  // the event socket's, beside the HTTP one; 0 picks a free port
  // How often the event socket pings its clients, and how long it waits for each answer.
  std::chrono::milliseconds socketPingInterval{25000};
  std::chrono::milliseconds socketPingTimeout{20000};
  std::vector<std::string> extraOrigins;  // CORS origins beyond the interface's own
  PasswordCost passwordCost = PasswordCost::Interactive;
  SmtpSettings smtp;  // empty url: codes go to <dataDir>/outbox and the log
  // Saved pages (and cover images) on loopback, private and other internal addresses may be
  // fetched. The desktop's embedded service allows it (a user may save an intranet page); a
  // server deployment refuses, so its users cannot reach into its own network.
  bool fetchInternalAddresses = false;
  NotionSettings notion;
  ReadwiseSettings readwise;
  // The account (e-mail address) that owns the whole library: it alone may see where the library
  // lives, back it up and restore it. Empty: nobody may.
  std::string libraryOwner;
};

enum class ServiceError {
  DataDirUnusable,
  DatabaseFailed,
  BindFailed,
  InvalidEmail,
  InvalidPassword,
  EmailTaken,
  InvalidRedirect,
};

[[nodiscard]] std::string_view describe(ServiceError error);

class Service {
 public:
  // Opens (and migrates) the data directory's database and starts serving on a
  // background thread; returns once the port is bound.
  [[nodiscard]] static std::expected<std::unique_ptr<Service>, ServiceError> start(ServiceOptions options);
  ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  [[nodiscard]] std::uint16_t port() const;
  // The event socket (Socket.IO over WebSocket) listens on the same host.
  [[nodiscard]] std::uint16_t socketPort() const;
  // Stops accepting requests and joins the server thread; safe to call twice.
  // Background work (page fetches, imports, insights) ends when the Service is destroyed;
  // pages left unfinished are taken up again at the next start.
  void stop();

  // Makes sure the local owner account exists (created without a password on
  // first use) and returns a new session token for it.
  [[nodiscard]] std::expected<std::string, ServiceError> ownerSession(std::string_view email,
                                                                      std::string_view nickname);

 private:
  struct State;
  explicit Service(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// Creates an account in a data directory (migrating it first); returns the user id.
// The password is the typed password; the service stores a verifier of its digest.
[[nodiscard]] std::expected<std::string, ServiceError> addUser(const std::filesystem::path& dataDir,
                                                               std::string_view email, std::string_view password,
                                                               std::string_view nickname,
                                                               PasswordCost cost = PasswordCost::Interactive);

// The id and secret an application needs to be authorised by users.
struct ClientCredentials {
  std::string clientId;
  std::string clientSecret;
};

// Registers an application that may ask users to let it act for them; its
// authorisations return only to `redirectUri` (an absolute address, no fragment).
[[nodiscard]] std::expected<ClientCredentials, ServiceError> addClient(const std::filesystem::path& dataDir,
                                                                       std::string_view name,
                                                                       std::string_view redirectUri);

}  // namespace vantu
