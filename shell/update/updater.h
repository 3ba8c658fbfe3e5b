#pragma once
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "update/update_manifest.h"

namespace vantu::shell {

struct UpdaterSettings {
  std::string manifestUrl;
  std::string publicKey;             // base64 of the minisign public-key text; empty: this build has no updates
  std::string version;               // the running version
  std::string target;                // this platform's key in the manifest
  std::filesystem::path executable;  // the running program's real path
};

// Checks for and installs updates in the background when the interface asks. Status reaches the
// page as events: updateAvailable {version, date, body}, updateStatus {status, error},
// downloadProgress {chunkLength, contentLength}.
class Updater {
 public:
  using Emit = std::function<void(const std::string& event, const nlohmann::json& payload)>;
  // `quit` ends the application once an update is installed and the new version is on its way.
  Updater(UpdaterSettings settings, Emit emit, std::function<void()> quit);
  ~Updater();

  Updater(const Updater&) = delete;
  Updater& operator=(const Updater&) = delete;

  void check();
  void install();

 private:
  void runCheck();
  void runInstall();
  void start(void (Updater::*job)());
  void fail(const std::string& message);

  UpdaterSettings settings_;
  Emit emit_;
  std::function<void()> quit_;
  std::mutex mutex_;
  std::jthread worker_;
  bool busy_ = false;
  std::optional<UpdateOffer> offer_;  // remembered from the last check that found a newer version
};

}  // namespace vantu::shell
