#pragma once
#include <expected>
#include <filesystem>
#include <memory>
#include <string>

#include <vantu/service.h>

namespace vantu::shell {

// The library service running inside the desktop process on loopback. Its local owner account
// needs no sign-up: the host hands the owner's session to the interface.
struct EmbeddedService {
  std::unique_ptr<vantu::Service> service;
  std::string origin;        // http://127.0.0.1:PORT
  std::string socketOrigin;  // the event socket's, http://127.0.0.1:PORT
  std::string ownerName;     // the owner account's display name when it is created

  // A fresh session of the local owner, creating the account on first use.
  [[nodiscard]] std::expected<std::string, std::string> ownerSession() const;
};

// Mail delivery of the embedded service comes from the environment (VANTU_SMTP_URL, _USER, _FROM,
// _PASSWORD); without VANTU_SMTP_URL verification codes go to the library folder's outbox/.
[[nodiscard]] std::expected<EmbeddedService, std::string> startEmbeddedService(const std::filesystem::path& dataDir,
                                                                               const std::string& ownerName);

}  // namespace vantu::shell
