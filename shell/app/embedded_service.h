#pragma once
#include <expected>
#include <filesystem>
#include <memory>
#include <string>

#include <vantu/service.h>

namespace vantu::shell {

// The library service running inside the desktop process on loopback, with the local owner's
// session ready to hand to the interface, so a first run needs no sign-up.
struct EmbeddedService {
  std::unique_ptr<vantu::Service> service;
  std::string origin;       // http://127.0.0.1:PORT
  std::string owner_token;  // a fresh session of the local owner account
};

[[nodiscard]] std::expected<EmbeddedService, std::string> start_embedded_service(const std::filesystem::path& data_dir,
                                                                                 const std::string& owner_name);

}  // namespace vantu::shell
