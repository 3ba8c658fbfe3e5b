/*
 * Checks a published manifest for a newer version and, on request, downloads, verifies, unpacks
 * and switches to that version, then hands the restart to a spawned copy of the program and quits.
 * Both check and install run as jobs on one background thread, and a mutex guards the busy flag
 * and the remembered offer they share. Install only proceeds after a check has stored an offer.
 * Every outcome reaches the interface through emit_.
 */
#include "update/updater.h"

#include <spawn.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

#include <cstring>

#include "update/installation.h"
#include "update/update_download.h"
#include "update/update_signature.h"

extern char** environ;

namespace vantu::shell {
namespace {

// Caps on download size: 1 << 20 is 1,048,576 bytes for the manifest, and 1 << 30 is 1,073,741,824
// bytes for the package.
constexpr std::uint64_t kMaxManifestBytes = 1 << 20;
constexpr std::uint64_t kMaxPackageBytes = std::uint64_t{1} << 30;

// The old program stays behind in a session of its own to start the new version once this
// process has ended, and to go back if the new one does not start.
std::expected<void, std::string> startSupervisor(const std::filesystem::path& executable) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // POSIX_SPAWN_SETSID makes the child lead a new session, so it is not tied to this process's
  // session.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  std::string program = executable.string();
  std::string flag = "--finish-update";
  // This process's pid is passed as the third argument, after the flag.
  std::string pid = std::to_string(::getpid());
  char* argv[] = {program.data(), flag.data(), pid.data(), nullptr};
  pid_t child = 0;
  // posix_spawn returns an error number instead of setting errno, which is why that value is what
  // strerror receives.
  const int error = posix_spawn(&child, program.c_str(), nullptr, &attributes, argv, environ);
  // The attributes are released before the result is checked, so both paths free them.
  posix_spawnattr_destroy(&attributes);
  if (error != 0) return std::unexpected("cannot start the new version: " + std::string(std::strerror(error)));
  return {};
}

}  // namespace

Updater::Updater(UpdaterSettings settings, Emit emit, std::function<void()> quit)
    : settings_(std::move(settings)), emit_(std::move(emit)), quit_(std::move(quit)) {}

Updater::~Updater() = default;  // the jthread joins a running job

void Updater::check() { start(&Updater::runCheck); }
void Updater::install() { start(&Updater::runInstall); }

// The busy check and the flag update happen under one lock, so two quick calls cannot both start a
// job. A refused call emits an ERROR status and never waits.
void Updater::start(void (Updater::*job)()) {
  std::lock_guard lock(mutex_);
  if (busy_) {
    emit_("updateStatus", {{"status", "ERROR"}, {"error", "an update check or installation is already running"}});
    return;
  }
  busy_ = true;
  // The previous job set busy_ false under this mutex and then released it, so joining while
  // holding the lock cannot deadlock.
  if (worker_.joinable()) worker_.join();
  // The flag is cleared after every job returns, including the early returns through fail.
  worker_ = std::jthread([this, job] {
    (this->*job)();
    std::lock_guard done(mutex_);
    busy_ = false;
  });
}

void Updater::fail(const std::string& message) {
  spdlog::warn("Update: {}", message);
  emit_("updateStatus", {{"status", "ERROR"}, {"error", message}});
}

void Updater::runCheck() {
  if (settings_.publicKey.empty()) return fail("this build has no update key, so it does not update itself");
  if (!findInstallation(settings_.executable)) return fail(notSelfUpdatingReason(settings_.executable));
  auto manifest = download(
      {.url = settings_.manifestUrl, .accept = "application/json", .maxBytes = kMaxManifestBytes, .progress = {}});
  if (!manifest) return fail(manifest.error());
  auto offer = parseUpdateManifest(std::string_view(reinterpret_cast<const char*>(manifest->data()), manifest->size()),
                                   settings_.target);
  if (!offer) return fail(offer.error());
  // A result of zero or less means the offered version is not newer. For example, an offer equal
  // to the running version gives 0, which is reported as UPTODATE. In that case any earlier stored
  // offer stays in place.
  auto order = compareVersions(offer->version, settings_.version);
  if (!order) return fail(order.error());
  if (*order <= 0) {
    emit_("updateStatus", {{"status", "UPTODATE"}, {"error", nullptr}});
    return;
  }
  {
    // runInstall reads offer_ from the worker thread, so the write happens under the lock.
    std::lock_guard lock(mutex_);
    offer_ = *offer;
  }
  emit_("updateAvailable", {{"version", offer->version}, {"date", offer->date}, {"body", offer->notes}});
}

void Updater::runInstall() {
  // Copying the offer under the lock gives the rest of the install a fixed value.
  std::optional<UpdateOffer> offer;
  {
    std::lock_guard lock(mutex_);
    offer = offer_;
  }
  if (!offer) return fail("there is no update to install; check for one first");
  auto installation = findInstallation(settings_.executable);
  if (!installation) return fail(notSelfUpdatingReason(settings_.executable));

  emit_("updateStatus", {{"status", "PENDING"}, {"error", nullptr}});
  auto package = download({.url = offer->url,
                           .accept = "application/octet-stream",
                           .maxBytes = kMaxPackageBytes,
                           .progress = [this](std::uint64_t chunk, std::uint64_t total) {
                             emit_("downloadProgress", {{"chunkLength", chunk}, {"contentLength", total}});
                           }});
  if (!package) return fail(package.error());
  emit_("updateStatus", {{"status", "DOWNLOADED"}, {"error", nullptr}});

  // Nothing reaches the disk unless the package carries our key's signature.
  if (auto verified = verifyUpdateSignature(*package, offer->signature, settings_.publicKey); !verified) {
    return fail(verified.error());
  }
  // The package is unpacked first and made current second, so a failed unpack never switches
  // versions.
  if (auto unpacked = unpackVersion(*installation, offer->version, *package); !unpacked) return fail(unpacked.error());
  if (auto switched = switchToVersion(*installation, offer->version); !switched) return fail(switched.error());
  // If the supervisor cannot start, the installation is rolled back. A rollback failure is only
  // logged, and the spawn error is what gets reported.
  if (auto started = startSupervisor(settings_.executable); !started) {
    if (auto back = rollBack(installation->root); !back) spdlog::error("Update: going back failed: {}", back.error());
    return fail(started.error());
  }
  spdlog::info("Update: version {} installed; restarting", offer->version);
  emit_("updateStatus", {{"status", "DONE"}, {"error", nullptr}});
  // quit_ runs only after DONE has been emitted.
  quit_();
}

}  // namespace vantu::shell
