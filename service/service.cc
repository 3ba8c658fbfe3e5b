/*
 * Opens a data directory and assembles the running service: database, secret sealer, file storage,
 * work queues, background workers, the API backend, the HTTP server with its routers, and the
 * event socket server. State owns all of these, and the order in which members are declared sets
 * both construction order and, reversed, teardown order. Service::start builds State, binds the
 * socket and HTTP listeners, registers routes and only then resumes pending work. stop closes both
 * listeners, and destroying State halts the queues before anything they use is freed. addUser and
 * addClient open the data directory on their own and write to the database without a running
 * service.
 */
#include "vantu/service.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <thread>

#include <httplib.h>
#include <spdlog/spdlog.h>

#include "api/addresses.h"
#include "api/backend.h"
#include "api/file_services.h"
#include "api/routes.h"
#include "http/server.h"
#include "socket/socket_server.h"
#include "store/accounts.h"
#include "store/oauth_clients.h"
#include "sync/sync_services.h"
#include "work/recycle_purge.h"

namespace vantu {
namespace {

// Names inside the data directory.
constexpr const char* kDatabaseFile = "library.sqlite3";
constexpr const char* kSecretFile = "secret.key";
constexpr const char* kOutboxDir = "outbox";
// Saved links waiting for their page; past this, a link is taken up at the next start.
constexpr std::size_t kPageQueueLimit = 10000;
// Third WorkQueue argument: how many jobs each queue holds.
constexpr std::size_t kImportQueueLimit = 100;
constexpr std::size_t kInsightQueueLimit = 10000;
constexpr std::size_t kSyncQueueLimit = 1000;

// Shared by start, addUser and addClient. It creates the directory, restricts it to the owner,
// initialises crypto and opens the database. The result of chmod is not checked.
std::expected<std::unique_ptr<store::Database>, ServiceError> openDataDir(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // An existing file at this path fails is_directory and is reported as an unusable data
  // directory.
  if (ec || !std::filesystem::is_directory(dir)) return std::unexpected(ServiceError::DataDirUnusable);
  ::chmod(dir.c_str(), 0700);
  // Crypto is initialised before any database or sealer use.
  if (!auth::initialiseCrypto()) return std::unexpected(ServiceError::DataDirUnusable);
  auto db = store::Database::create(dir / kDatabaseFile);
  if (!db) return std::unexpected(ServiceError::DatabaseFailed);
  return std::move(*db);
}

}  // namespace

// The human-readable text for each error. The fallback at the end is reached only by values
// outside the listed enumerators.
std::string_view describe(ServiceError error) {
  switch (error) {
    case ServiceError::DataDirUnusable:
      return "the data directory cannot be created or used";
    case ServiceError::DatabaseFailed:
      return "the database cannot be opened or migrated";
    case ServiceError::BindFailed:
      return "the listen address cannot be bound";
    case ServiceError::InvalidEmail:
      return "not a valid e-mail address";
    case ServiceError::InvalidPassword:
      return "the password must be at least 8 characters";
    case ServiceError::EmailTaken:
      return "an account with this e-mail address already exists";
    case ServiceError::InvalidRedirect:
      return "the redirect address must be absolute (scheme://…), without spaces or a fragment";
  }
  return "unknown error";
}

// Declaration order is teardown order in reverse: the server goes first, the
// database last.
struct Service::State {
  // Members are initialised in declaration order, so db, options and server exist before pages,
  // backend and the routers use them. The initialisers read the `options` member because `opts`
  // has already been moved from, and fetchScope() can be called here because options is first.
  State(ServiceOptions opts, std::unique_ptr<store::Database> database, auth::Sealer seal,
        api::FileServices fileServices)
      : options(std::move(opts)),
        db(std::move(database)),
        files(std::move(fileServices)),
        passwords(options.passwordCost),
        codes(options.dataDir / kOutboxDir, options.smtp),
        sealer(std::move(seal)),
        pageQueue("page", fetch::kPageWorkers, kPageQueueLimit),
        importQueue("import", 1, kImportQueueLimit),
        insightQueue("insight", 1, kInsightQueueLimit),
        syncQueue("sync", 1, kSyncQueueLimit),
        pages(*db, files.blobs, pageQueue, fetchScope()),
        imports(*db, importQueue, pages, events),
        insight(*db, insightQueue),
        syncServices(*db, sealer, options.notion, options.readwise, syncQueue),
        syncs(*db, syncQueue, syncServices.notion(), syncServices.readwise()),
        exportMail(options.dataDir / kOutboxDir, options.smtp),
        recyclePurge(*db, files.blobs, store::nowMs),
        backend{*db,
                passwords,
                signIns,
                codes,
                sealer,
                pages,
                imports,
                insight,
                syncs,
                exportMail,
                events,
                fetchScope(),
                options.dataDir,
                options.libraryOwner,
                syncServices.notionApi(),
                syncServices.readwiseApi()},
        router(server, "/c/api", api::authenticator(backend)),
        oauthRouter(server, "/c", api::authenticator(backend)) {}

  // Background jobs use everything below; they end before any of it goes.
  ~State() {
    // Queues and the purge job stop before any member is destroyed. Members are then destroyed in
    // reverse declaration order, with sockets first and options last.
    pageQueue.stop();
    importQueue.stop();
    insightQueue.stop();
    syncQueue.stop();
    recyclePurge.stop();
  }

  // Fetching internal addresses is permitted only when the option asks for it; otherwise only
  // public addresses may be fetched.
  [[nodiscard]] fetch::AddressScope fetchScope() const {
    return options.fetchInternalAddresses ? fetch::AddressScope::Any : fetch::AddressScope::PublicOnly;
  }

  ServiceOptions options;
  std::unique_ptr<store::Database> db;
  api::FileServices files;
  auth::PasswordHasher passwords;
  auth::SignInThrottle signIns;
  auth::CodeSender codes;
  auth::Sealer sealer;
  socket::EventHub events;  // before the workers that publish to it
  work::WorkQueue pageQueue;
  work::WorkQueue importQueue;
  work::WorkQueue insightQueue;
  work::WorkQueue syncQueue;
  fetch::PageWorker pages;
  transfer::ImportWorker imports;
  ai::InsightWorker insight;
  sync::SyncServices syncServices;
  sync::SyncWorker syncs;
  mail::ExportMailer exportMail;
  work::RecyclePurge recyclePurge;
  api::Backend backend;
  http::Server server;
  http::Router router;
  http::Router oauthRouter;
  // Set only after the HTTP server has bound.
  std::uint16_t port = 0;
  // Declared last, so it is destroyed first, which stops the socket thread before the backend and
  // the event hub go.
  std::unique_ptr<socket::SocketServer> sockets;
};

// Private; start is the only way to get a Service.
Service::Service(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Stops both listeners; then destroying State stops the queues and the purge job.
Service::~Service() { stop(); }

// Each step that fails returns its error, and everything built so far is freed on the way out.
std::expected<std::unique_ptr<Service>, ServiceError> Service::start(ServiceOptions options) {
  auto db = openDataDir(options.dataDir);
  if (!db) return std::unexpected(db.error());
  auto sealer = auth::Sealer::create(options.dataDir / kSecretFile);
  if (!sealer) return std::unexpected(ServiceError::DataDirUnusable);
  auto files = api::FileServices::open(options.dataDir);
  if (!files) return std::unexpected(ServiceError::DataDirUnusable);
  auto state = std::make_unique<State>(options, std::move(*db), std::move(*sealer), std::move(*files));
  // The socket first: the routes tell clients its port.
  socket::SocketOptions socketOptions{options.host, options.socketPort, options.extraOrigins,
                                      options.socketPingInterval, options.socketPingTimeout};
  // Created before the routes because registerServiceInfo needs its port. It also subscribes to
  // state->events, so it must be created before anything publishes.
  auto sockets = socket::SocketServer::create(socketOptions, api::authenticator(state->backend), state->events);
  if (!sockets) return std::unexpected(ServiceError::BindFailed);
  state->sockets = std::move(*sockets);
  http::installHooks(state->server, options.extraOrigins);
  api::registerRoutes(state->router, state->server, state->backend, state->files, options.extraOrigins);
  api::registerServiceInfo(state->router, state->sockets->port());
  api::registerClientAuthorisation(state->oauthRouter, state->server, state->backend);
  const auto port = state->server.start(options.host, options.port);
  if (!port) {
    // Stopped explicitly before returning; State's destructor then stops the queues.
    state->sockets->stop();
    return std::unexpected(ServiceError::BindFailed);
  }
  state->port = *port;
  // Links saved before the last stop and still unfinished.
  state->pages.resume();
  state->syncs.resume();
  state->recyclePurge.start();
  spdlog::info("serving {} on {}:{}", options.dataDir.string(), options.host, *port);
  // Built with new because the constructor is private and make_unique cannot reach it.
  return std::unique_ptr<Service>(new Service(std::move(state)));
}

std::uint16_t Service::port() const { return state_->port; }

std::uint16_t Service::socketPort() const { return state_->sockets->port(); }

// Only the listeners are stopped here; queues and workers keep running until State is destroyed.
void Service::stop() {
  if (!state_) return;
  state_->sockets->stop();
  state_->server.stop();
}

// Finds the owner by address or creates them, then opens a long session for that user. The created
// account has an empty fourth field, the one addUser fills with the password verifier.
std::expected<std::string, ServiceError> Service::ownerSession(std::string_view email, std::string_view nickname) {
  auto address = api::parseAddress(email);
  // Addresses that parseAddress marks isMobile are refused.
  if (!address || address->isMobile) return std::unexpected(ServiceError::InvalidEmail);
  auto& backend = state_->backend;
  std::int64_t userId = 0;
  if (auto user = store::findUserByAddress(backend.db, address->value)) {
    userId = user->id;
  } else {
    auto created = store::createUser(backend.db, {address->value, "", std::string(nickname), ""});
    if (!created) return std::unexpected(ServiceError::EmailTaken);
    userId = *created;
  }
  return api::openSession(backend, userId, api::kLongSessionMs);
}

// Adds a user offline. The e-mail is checked first, then the password length, and only then is the
// data directory opened.
std::expected<std::string, ServiceError> addUser(const std::filesystem::path& dataDir, std::string_view email,
                                                 std::string_view password, std::string_view nickname,
                                                 PasswordCost cost) {
  auto address = api::parseAddress(email);
  if (!address || address->isMobile) return std::unexpected(ServiceError::InvalidEmail);
  // Length is counted in characters, not bytes: seven two-byte characters make 14 bytes and are
  // still refused.
  if (http::countChars(password) < 8) return std::unexpected(ServiceError::InvalidPassword);
  auto db = openDataDir(dataDir);
  if (!db) return std::unexpected(db.error());
  auth::PasswordHasher hasher(cost);
  auto verifier = hasher.verifier(auth::md5Hex(password));
  if (!verifier) throw std::runtime_error("no turn to hash the password");  // the hasher is ours alone here
  auto id = store::createUser(**db, {address->value, "", std::string(nickname), *verifier});
  if (!id) return std::unexpected(ServiceError::EmailTaken);
  // The new id is returned as a decimal string.
  return std::to_string(*id);
}

// A redirect is valid when "://" appears after at least one character, it contains no spaces,
// controls, DEL or '#', and it is at most 2048 bytes long; a value starting with "://" fails.
std::expected<ClientCredentials, ServiceError> addClient(const std::filesystem::path& dataDir, std::string_view name,
                                                         std::string_view redirectUri) {
  const auto scheme = redirectUri.find("://");
  const bool plain = std::ranges::none_of(redirectUri, [](char c) { return c <= 0x20 || c == 0x7f || c == '#'; });
  if (scheme == std::string_view::npos || scheme == 0 || !plain || redirectUri.size() > 2048) {
    return std::unexpected(ServiceError::InvalidRedirect);
  }
  auto db = openDataDir(dataDir);
  if (!db) return std::unexpected(db.error());
  // The client id is the first 32 characters of one token and the secret is a whole new token.
  // Only the secret's hash is stored, so the returned credentials are the only copy of the secret.
  ClientCredentials credentials{auth::newToken().substr(0, 32), auth::newToken()};
  const store::OAuthClient client{credentials.clientId, std::string(name), std::string(redirectUri),
                                  auth::secretHash(credentials.clientSecret)};
  if (!store::addOAuthClient(**db, client)) return std::unexpected(ServiceError::DatabaseFailed);
  return credentials;
}

}  // namespace vantu
