#pragma once
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "app/bridge.h"
#include "app/embedded_service.h"
#include "app/library_choice.h"
#include "app/signed_out_flag.h"

namespace vantu::shell {

// The app's own library, run embedded and started only when it is shown, and the service the user
// connected the app to instead; the choice is remembered for the next start.
class LibrarySwitch final : public Libraries {
 public:
  LibrarySwitch(std::filesystem::path dataDir, std::string ownerName, LibraryChoice choice,
                const SignedOutFlag& signedOut);

  // What the interface starts on: the service given at launch (the app then stays on it), else the
  // remembered choice, else the own library, its owner's session handed over unless signed out.
  [[nodiscard]] std::expected<LibraryRuntime, std::string> start(const std::optional<std::string>& givenOrigin);
  void stop();

  [[nodiscard]] bool hasLocal() const override { return !given_; }
  [[nodiscard]] bool showingLocal() const override { return showingLocal_; }
  [[nodiscard]] std::expected<std::string, std::string> ownerSession() override;
  [[nodiscard]] std::expected<LibraryRuntime, std::string> connect(const RemoteLibrary& library) override;
  [[nodiscard]] std::expected<LibraryRuntime, std::string> useLocal() override;

 private:
  [[nodiscard]] std::expected<LibraryRuntime, std::string> openLocal(bool handOver);

  std::filesystem::path dataDir_;
  std::string ownerName_;
  LibraryChoice choice_;
  const SignedOutFlag& signedOut_;
  std::optional<EmbeddedService> embedded_;
  bool given_ = false;
  bool showingLocal_ = false;
};

}  // namespace vantu::shell
