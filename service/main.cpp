// vantu-service: the library service as a program (serve, user add, client add, extract).
#include <malloc.h>

#include <csignal>
#include <fstream>
#include <iostream>
#include <iterator>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include <nlohmann/json.hpp>

#include "parse/article.h"
#include "parse/charset.h"
#include "vantu/service.h"

namespace {

// Splits at the last colon, so "::1:8080" gives host "::1" and port 8080. Text that stoi cannot
// read, or a value outside int, throws and yields false. ":8080" yields false because the host is
// empty. `host` may already be overwritten when false is returned.
bool splitListen(const std::string& listen, std::string& host, std::uint16_t& port) {
  const auto colon = listen.rfind(':');
  if (colon == std::string::npos) return false;
  host = listen.substr(0, colon);
  try {
    const int value = std::stoi(listen.substr(colon + 1));
    // "-1" parses as a number but is refused here, as is 70000.
    if (value < 0 || value > 65535) return false;
    port = static_cast<std::uint16_t>(value);
  } catch (const std::exception&) {
    return false;
  }
  return !host.empty();
}

// The mask is set before Service::start, because threads inherit their creator's signal mask;
// threads started earlier could still receive SIGINT or SIGTERM.
int serve(vantu::ServiceOptions options) {
  // Buffers of a megabyte or more (uploads, bookmark files, the HTTP library's own) get
  // pages of their own, handed back when freed. glibc would otherwise raise this bound
  // after the first such free and keep later ones in the threads' arenas for good.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  // Signals are taken synchronously by this thread; the server threads never see them.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // Copied before `options` is moved into start, for the printed addresses.
  const std::string host = options.host;
  auto service = vantu::Service::start(std::move(options));
  if (!service) {
    std::cerr << "vantu-service: " << vantu::describe(service.error()) << "\n";
    return 1;
  }
  // The second line: the event socket's origin.
  std::cout << "http://" << host << ":" << (*service)->port() << "\n"
            << "http://" << host << ":" << (*service)->socketPort() << std::endl;
  int received = 0;
  // Blocks until SIGINT or SIGTERM is pending; `received` gets its number for the log.
  sigwait(&signals, &received);
  spdlog::info("stopping on signal {}", received);
  (*service)->stop();
  return 0;
}

// The first line of standard input, without its line ending; false when there is none.
bool readPasswordLine(std::string& password) {
  if (!std::getline(std::cin, password)) return false;
  // Drops a carriage return left by a CRLF line ending.
  if (password.ends_with('\r')) password.pop_back();
  return true;
}

// Prints the article of one saved page as JSON; 1 when there is none.
int extract(const std::string& file, const std::string& url) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  // A file that fails to open leaves the stream failed without eof, and that is reported here.
  if (!in && !in.eof()) {
    std::cerr << "vantu-service: cannot read " << file << "\n";
    return 1;
  }
  auto html = vantu::parse::toUtf8(bytes);
  // Text with no '<' at all is not taken for a page, even when it converts.
  if (!html || html->find('<') == std::string::npos) {
    std::cerr << "vantu-service: " << file << " is not an HTML page\n";
    return 1;
  }
  auto article = vantu::parse::extractArticle(*html, url);
  if (!article) {
    std::cerr << "vantu-service: no article found in " << file << "\n";
    return 1;
  }
  const nlohmann::json out = {
      {"title", article->title},         {"byline", article->byline},       {"excerpt", article->excerpt},
      {"siteName", article->siteName},   {"leadImage", article->leadImage}, {"lang", article->lang},
      {"published", article->published}, {"html", article->html},           {"text", article->text}};
  // Indent -1 prints a single line, and the replace handler substitutes invalid UTF-8 instead of
  // throwing.
  std::cout << out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Logs go to stderr; stdout carries only what scripts read (the address, the user id).
  spdlog::set_default_logger(spdlog::stderr_color_mt("vantu"));
  CLI::App app{"Vantu library service"};
  // Exactly one subcommand must be given.
  app.require_subcommand(1);

  vantu::ServiceOptions options;
  std::string listen = "127.0.0.1:0";
  auto* serveCommand = app.add_subcommand("serve", "Serve the API under /c/api");
  serveCommand->add_option("--data", options.dataDir, "Data directory")->required();
  serveCommand->add_option("--listen", listen, "HOST:PORT (port 0 picks a free one)");
  serveCommand->add_option("--socket-port", options.socketPort,
                           "Port of the event socket on the same host (0: a free one)");
  // Kept as integers for parsing and range checks (100 to 600000 ms), and turned into durations
  // only under serve.
  std::int64_t pingInterval = options.socketPingInterval.count(), pingTimeout = options.socketPingTimeout.count();
  serveCommand->add_option("--socket-ping-interval", pingInterval, "Milliseconds between the event socket's pings")
      ->check(CLI::Range(100, 600000));
  serveCommand->add_option("--socket-ping-timeout", pingTimeout, "Milliseconds the event socket waits for a pong")
      ->check(CLI::Range(100, 600000));
  serveCommand->add_option("--origin", options.extraOrigins, "Further allowed CORS origin");
  serveCommand->add_option("--owner", options.libraryOwner,
                           "E-mail address of the account that may back up and restore the whole library");
  serveCommand->add_option("--smtp-url", options.smtp.url, "SMTP server for codes, e.g. smtps://host:465");
  serveCommand->add_option("--smtp-user", options.smtp.user);
  serveCommand->add_option("--smtp-from", options.smtp.from);
  serveCommand->add_flag("--fetch-internal", options.fetchInternalAddresses,
                         "Let saved pages and images come from loopback and private addresses");
  auto* notionClient =
      serveCommand->add_option("--notion-client-id", options.notion.clientId,
                               "Notion integration to sync with (its secret in VANTU_NOTION_CLIENT_SECRET)");
  auto* notionRedirect =
      serveCommand->add_option("--notion-redirect", options.notion.redirectUri,
                               "The redirect address registered with it: <public address>/c/api/notion/callback");
  // The two options need each other: both or neither.
  notionClient->needs(notionRedirect);
  notionRedirect->needs(notionClient);
  serveCommand->add_option("--notion-api", options.notion.api, "Notion's API address")->capture_default_str();
  serveCommand->add_option("--readwise-api", options.readwise.api, "Readwise to sync with, e.g. https://readwise.io");

  auto* user = app.add_subcommand("user", "Manage accounts");
  user->require_subcommand(1);
  auto* add = user->add_subcommand("add", "Create an account; prints its id");
  std::string email, password, nickname, dataDir;
  add->add_option("EMAIL", email)->required();
  bool passwordStdin = false;
  auto* passwordOption = add->add_option("--password", password, "Visible to other users in the process list");
  auto* stdinOption =
      add->add_flag("--password-stdin", passwordStdin, "Read the password from the first line of standard input");
  // The callback below then requires one of the two, so exactly one password source is given.
  passwordOption->excludes(stdinOption);
  add->callback([passwordOption, stdinOption] {
    if (!*passwordOption && !*stdinOption) throw CLI::RequiredError("--password or --password-stdin");
  });
  add->add_option("--nickname", nickname);
  add->add_option("--data", dataDir)->required();

  auto* client = app.add_subcommand("client", "Manage applications that users may authorise");
  client->require_subcommand(1);
  auto* addClient = client->add_subcommand("add", "Register an application; prints its client_id and secret");
  std::string clientName, redirectUri, clientDataDir;
  addClient->add_option("NAME", clientName)->required();
  addClient->add_option("--redirect", redirectUri, "The one address its authorisations return to")->required();
  addClient->add_option("--data", clientDataDir)->required();

  auto* extractCommand = app.add_subcommand("extract", "Print the article of a saved page as JSON");
  std::string extractFile, extractUrl;
  extractCommand->add_option("FILE", extractFile)->required();
  extractCommand->add_option("--url", extractUrl, "The page's address, for its relative links");

  // Returns from main on a parse error or --help.
  CLI11_PARSE(app, argc, argv);

  // Checked in this order. Because the app and "user" each require one subcommand, only "user add"
  // is left after the three tests below.
  if (*extractCommand) return extract(extractFile, extractUrl);

  if (*serveCommand) {
    // The SMTP password comes from the environment, never from the command line.
    if (const char* smtpPassword = std::getenv("VANTU_SMTP_PASSWORD")) options.smtp.password = smtpPassword;
    if (const char* notionSecret = std::getenv("VANTU_NOTION_CLIENT_SECRET"))
      options.notion.clientSecret = notionSecret;
    // Usage and configuration errors exit with 2, failures while running exit with 1.
    if (!options.notion.clientId.empty() && options.notion.clientSecret.empty()) {
      std::cerr << "vantu-service: --notion-client-id needs VANTU_NOTION_CLIENT_SECRET\n";
      return 2;
    }
    options.socketPingInterval = std::chrono::milliseconds(pingInterval);
    options.socketPingTimeout = std::chrono::milliseconds(pingTimeout);
    // Fills options.host and options.port; an unusable --listen ends with 2 before the service
    // starts.
    if (!splitListen(listen, options.host, options.port)) {
      std::cerr << "vantu-service: --listen must be HOST:PORT\n";
      return 2;
    }
    return serve(std::move(options));
  }
  if (*addClient) {
    auto credentials = vantu::addClient(clientDataDir, clientName, redirectUri);
    if (!credentials) {
      std::cerr << "vantu-service: cannot add " << clientName << ": " << vantu::describe(credentials.error()) << "\n";
      return 1;
    }
    // Shown once: only its hash is kept.
    std::cout << "client_id " << credentials->clientId << "\nclient_secret " << credentials->clientSecret << std::endl;
    return 0;
  }
  // Standard input is read only with --password-stdin; an empty input ends with 2.
  if (passwordStdin && !readPasswordLine(password)) {
    std::cerr << "vantu-service: no password on standard input\n";
    return 2;
  }
  // Uses the default Interactive password cost.
  auto id = vantu::addUser(dataDir, email, password, nickname);
  if (!id) {
    std::cerr << "vantu-service: cannot add " << email << ": " << vantu::describe(id.error()) << "\n";
    return 1;
  }
  std::cout << *id << std::endl;
  return 0;
}
