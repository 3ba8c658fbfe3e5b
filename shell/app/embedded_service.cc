#include "app/embedded_service.h"

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <fstream>

#include "app/app_identity.h"

namespace vantu::shell {
namespace {

// The owner of a local library; the user can add a real address and a password in the settings.
constexpr const char* kOwnerAddress = "owner@vantu.local";

std::string envOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The port of the last start, kept in the library folder: addresses that outlive a start (a
// bookmarklet dragged to the browser) keep working while the port stays free.
std::uint16_t lastPort(const std::filesystem::path& file) {
  std::ifstream in(file);
  unsigned port = 0;
  if (!(in >> port) || port < 1024 || port > 65535) return 0;
  return static_cast<std::uint16_t>(port);
}

}  // namespace

std::expected<std::string, std::string> EmbeddedService::ownerSession() const {
  auto token = service->ownerSession(kOwnerAddress, ownerName);
  if (!token) return std::unexpected("no session for the library's owner: " + std::string(describe(token.error())));
  return std::move(*token);
}

std::expected<EmbeddedService, std::string> startEmbeddedService(const std::filesystem::path& dataDir,
                                                                 const std::string& ownerName) {
  vantu::ServiceOptions options;
  options.dataDir = dataDir;
  options.host = "127.0.0.1";
  // A desktop user may save a page of their own intranet or machine.
  options.fetchInternalAddresses = true;
  // The library is the desktop user's own: its owner backs it up and restores it.
  options.libraryOwner = kOwnerAddress;
  options.smtp = {.url = envOrEmpty("VANTU_SMTP_URL"),
                  .user = envOrEmpty("VANTU_SMTP_USER"),
                  .password = envOrEmpty("VANTU_SMTP_PASSWORD"),
                  .from = envOrEmpty("VANTU_SMTP_FROM")};
  const auto portFile = dataDir / "desktop-port";
  options.port = lastPort(portFile);
  auto service = vantu::Service::start(options);
  if (!service && service.error() == vantu::ServiceError::BindFailed && options.port != 0) {
    spdlog::info("Port {} is taken; the library service takes another", options.port);
    options.port = 0;
    service = vantu::Service::start(options);
  }
  if (!service) return std::unexpected("the library service did not start: " + std::string(describe(service.error())));
  if (!(std::ofstream(portFile, std::ios::trunc) << (*service)->port() << "\n"))
    spdlog::warn("Could not remember the library service's port in {}", portFile.string());
  EmbeddedService embedded{std::move(*service), {}, {}, ownerName};
  embedded.origin = "http://127.0.0.1:" + std::to_string(embedded.service->port());
  embedded.socketOrigin = "http://127.0.0.1:" + std::to_string(embedded.service->socketPort());
  spdlog::info("Library service of {} listening on {}", identity::kProductName, embedded.origin);
  return embedded;
}

}  // namespace vantu::shell
