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
  std::string origin;      // http://127.0.0.1:PORT
  std::string owner_name;  // the owner account's display name when it is created

  // A fresh session of the local owner, creating the account on first use.
  [[nodiscard]] std::expected<std::string, std::string> owner_session() const;
};

// Mail delivery of the embedded service comes from the environment (VANTU_SMTP_URL, _USER, _FROM,
// _PASSWORD); without VANTU_SMTP_URL verification codes go to the library folder's outbox/.
[[nodiscard]] std::expected<EmbeddedService, std::string> start_embedded_service(const std::filesystem::path& data_dir,
                                                                                 const std::string& owner_name);

}  // namespace vantu::shell
