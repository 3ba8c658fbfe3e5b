#pragma once
#include <sys/types.h>

#include <chrono>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace vantu::shell {

// A per-user installation that updates itself:
//   <root>/versions/<version>/bin/vantu-desktop   one folder per installed version
//   <root>/current -> versions/<version>           the version that starts (a symlink, switched atomically)
//   <root>/update-pending                          the version to go back to until the new one has started
// Launchers and the desktop entry start <root>/current/bin/vantu-desktop.
struct Installation {
  std::filesystem::path root;
  std::string version;  // the running version's folder name

  [[nodiscard]] std::filesystem::path launcher() const;
};

// The installation `executable` (the real path of the running program) belongs to, if any. A copy
// in the build tree or installed system-wide by a package is not one.
[[nodiscard]] std::optional<Installation> findInstallation(const std::filesystem::path& executable);

// Why this copy cannot update itself, for a program that is not in an installation.
[[nodiscard]] std::string notSelfUpdatingReason(const std::filesystem::path& executable);

// Unpacks an update package (a ZIP of the version's tree, with bin/vantu-desktop) into
// versions/<version>, replacing an unfinished earlier attempt. Entries that would land outside the
// folder, links and packages without the program are refused; nothing is left half-unpacked.
[[nodiscard]] std::expected<void, std::string> unpackVersion(const Installation& installation,
                                                             const std::string& version,
                                                             std::span<const unsigned char> zip);

// Points `current` at versions/<version> and remembers the running version to go back to.
[[nodiscard]] std::expected<void, std::string> switchToVersion(const Installation& installation,
                                                               const std::string& version);

// Called once a version has started: the update is kept and older versions are removed.
void confirmStarted(const Installation& installation);

// Goes back to the version remembered by switchToVersion after the new one failed to start, and
// removes the new one. Returns the version gone back to.
[[nodiscard]] std::expected<std::string, std::string> rollBack(const std::filesystem::path& root);

// The old program's last job after an update: waits for process `previous` to end, starts the new
// version and watches it until it confirms its start. If it ends before that, goes back to the old
// version and starts that instead. Returns the process exit code for this supervisor.
int superviseUpdate(const std::filesystem::path& root, pid_t previous, std::chrono::seconds confirmWithin);

}  // namespace vantu::shell
