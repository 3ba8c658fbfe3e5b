/*
 * Keeps a per-user installation with one folder per version and a `current` symlink that says
 * which version starts. unpackVersion unpacks a package into a hidden staging folder and renames
 * it into versions/<version>. switchToVersion then writes the running version into the pending
 * file before it swaps the symlink. superviseUpdate waits for the old process to end, starts
 * whatever `current` points at, and takes the pending file's removal (done by confirmStarted in
 * the new process) as its confirmation. If the child exits without removing the file, rollBack
 * points `current` back at the recorded version and deletes the failed one.
 */
#include "update/installation.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <spdlog/spdlog.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <thread>
#include <vector>

extern char** environ;

namespace vantu::shell {
namespace fs = std::filesystem;
namespace {

using namespace std::chrono_literals;

// The executable name that findInstallation requires in the running path and that unpackVersion
// requires under bin/ in every package.
constexpr const char* kProgram = "vantu-desktop";
// Exists only between a switch and its confirmation or rollback, and holds the version to go back
// to.
constexpr const char* kPendingFile = "update-pending";

// Allows a single non-empty name made only of ASCII letters, digits and ". + - _", never "." or
// "..". Because '/' is not in the set, a name like "1.2/../x" is refused, so a version always
// stays a direct child of versions/.
bool isPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.+-_") ==
             std::string::npos;
}

// The path an archive entry names, inside `dest`; nothing for names that would leave it.
std::optional<fs::path> entryPath(const fs::path& dest, const std::string& name) {
  // Absolute names and any backslash are refused before the name is split into parts.
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return std::nullopt;
  fs::path relative(name);
  // One "." or ".." part refuses the whole entry: "bin/../../x" fails at its second part.
  for (const auto& part : relative) {
    if (part == ".." || part == ".") return std::nullopt;
  }
  return dest / relative.relative_path();
}

// Writes the entries in archive order and stops at the first failure, leaving earlier files in
// place, so the caller must remove `dest` on error. The 64 KiB buffer is reused for every file.
std::expected<void, std::string> extract(zip_t* archive, const fs::path& dest) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  std::vector<char> buffer(1 << 16);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* rawName = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
    if (!rawName) return std::unexpected("the update package has an unreadable entry");
    const std::string name = rawName;
    auto path = entryPath(dest, name);
    if (!path) return std::unexpected("the update package has an entry outside its folder: " + name);

    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    zip_file_get_external_attributes(archive, static_cast<zip_uint64_t>(i), 0, &system, &attributes);
    // A Unix-made entry keeps its mode in the upper 16 bits of the external attributes. Any other
    // entry gets mode 0, so it is never a link and becomes a 0644 file.
    const mode_t mode = system == ZIP_OPSYS_UNIX ? static_cast<mode_t>(attributes >> 16) : 0;
    if (S_ISLNK(mode)) return std::unexpected("the update package holds a link: " + name);

    std::error_code ec;
    // A trailing '/' marks a directory entry.
    if (name.back() == '/') {
      fs::create_directories(*path, ec);
      if (ec) return std::unexpected("cannot create " + path->string() + ": " + ec.message());
      continue;
    }
    // Parents are created per file because an archive need not list its directories before their
    // files.
    fs::create_directories(path->parent_path(), ec);
    if (ec) return std::unexpected("cannot create " + path->parent_path().string() + ": " + ec.message());
    // The unique_ptr closes the entry on every early return below.
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> entry(zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0),
                                                             &zip_fclose);
    if (!entry) return std::unexpected("cannot read " + name + " from the update package");
    std::ofstream out(*path, std::ios::binary | std::ios::trunc);
    // zip_fread returns 0 at the end of the entry and a negative count on a read error.
    for (zip_int64_t n; (n = zip_fread(entry.get(), buffer.data(), buffer.size())) != 0;) {
      if (n < 0) return std::unexpected("cannot read " + name + " from the update package");
      out.write(buffer.data(), n);
    }
    if (!out.flush()) return std::unexpected("cannot write " + path->string());
    // Set bits are kept but group and other write are masked off: 0777 becomes 0755, 0664 becomes
    // 0644 and 0600 stays 0600. A mode with no permission bits becomes 0644.
    const auto permissions = (mode & 0777) ? (mode & 0755) : 0644;
    fs::permissions(*path, static_cast<fs::perms>(permissions), ec);
  }
  return {};
}

std::expected<void, std::string> writeAtomically(const fs::path& file, const std::string& text) {
  const auto temp = fs::path(file).concat(".new");
  {
    std::ofstream out(temp, std::ios::trunc);
    out << text;
    if (!out.flush()) return std::unexpected("cannot write " + temp.string());
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
  if (ec) return std::unexpected("cannot write " + file.string() + ": " + ec.message());
  return {};
}

// The link target is relative ("versions/<version>"), so it resolves against root. The link is
// built under a side name and then renamed over `current`.
std::expected<void, std::string> pointCurrentAt(const fs::path& root, const std::string& version) {
  const auto temp = root / "current.new";
  std::error_code ec;
  // Clears a "current.new" left by an interrupted attempt, because the symlink cannot be created
  // over an existing name.
  fs::remove(temp, ec);
  fs::create_directory_symlink(fs::path("versions") / version, temp, ec);
  if (ec) return std::unexpected("cannot link the new version: " + ec.message());
  fs::rename(temp, root / "current", ec);  // rename over the old link: the switch is atomic
  if (ec) return std::unexpected("cannot switch to the new version: " + ec.message());
  return {};
}

// Takes the last part of the link target ("versions/1.4.0" gives "1.4.0"). If the link cannot be
// read, the path is empty and so is the result.
std::string currentVersion(const fs::path& root) {
  std::error_code ec;
  return fs::read_symlink(root / "current", ec).filename().string();
}

// Reads only the first line, and accepts it only if isPlainName does, so a damaged file gives
// nothing.
std::optional<std::string> pendingVersion(const fs::path& root) {
  std::ifstream in(root / kPendingFile);
  std::string version;
  if (!in || !std::getline(in, version) || !isPlainName(version)) return std::nullopt;
  return version;
}

// Starts `program` with only its own path as argv and the current environment, and does not wait
// for it. posix_spawn returns the error number itself.
std::expected<pid_t, std::string> start(const fs::path& program) {
  pid_t pid = 0;
  std::string path = program.string();
  char* argv[] = {path.data(), nullptr};
  if (int error = posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ); error != 0) {
    return std::unexpected("cannot start " + path + ": " + std::strerror(error));
  }
  return pid;
}

}  // namespace

// Goes through `current`, so it follows the latest switch.
fs::path Installation::launcher() const { return root / "current" / "bin" / kProgram; }

// Expects <root>/versions/<version>/bin/vantu-desktop with a `current` symlink in root. For
// example, /opt/x/versions/1.2.0/bin/vantu-desktop gives root /opt/x and version "1.2.0".
std::optional<Installation> findInstallation(const fs::path& executable) {
  const auto bin = executable.parent_path();
  const auto versionDir = bin.parent_path();
  const auto versions = versionDir.parent_path();
  if (executable.filename() != kProgram || bin.filename() != "bin" || versions.filename() != "versions") {
    return std::nullopt;
  }
  const auto root = versions.parent_path();
  std::error_code ec;
  if (!fs::is_symlink(root / "current", ec)) return std::nullopt;
  return Installation{root, versionDir.filename().string()};
}

std::string notSelfUpdatingReason(const fs::path& executable) {
  if (executable.string().starts_with("/usr/")) {
    return "Vantu was installed by the system's package manager; updates come from there";
  }
  return "This copy of Vantu is not a per-user installation, so it does not update itself";
}

// Stages into a dot-prefixed folder such as versions/.1.2.0.unpacking. The real folder appears
// only through the final rename.
std::expected<void, std::string> unpackVersion(const Installation& installation, const std::string& version,
                                               std::span<const unsigned char> zip) {
  if (!isPlainName(version)) return std::unexpected("the offered version is not a folder name: " + version);
  // The folder for `version` is deleted further down, which would take the running program's
  // files.
  if (version == installation.version) return std::unexpected("version " + version + " is the running version");
  const auto versions = installation.root / "versions";
  const auto staging = versions / ("." + version + ".unpacking");
  const auto dest = versions / version;
  std::error_code ec;
  fs::remove_all(staging, ec);

  zip_error_t error;
  zip_error_init(&error);
  // The buffer source does not take ownership (freep 0), so `zip` must outlive the archive. After
  // a successful open, the archive owns the source.
  zip_source_t* source = zip_source_buffer_create(zip.data(), zip.size(), 0, &error);
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  if (!archive) {
    if (source) zip_source_free(source);
    std::string message = "the update package is not a ZIP archive: ";
    message += zip_error_strerror(&error);
    zip_error_fini(&error);
    return std::unexpected(message);
  }
  auto extracted = extract(archive, staging);
  zip_discard(archive);
  zip_error_fini(&error);
  if (extracted && !fs::is_regular_file(staging / "bin" / kProgram, ec)) {
    extracted = std::unexpected(std::string("the update package has no bin/") + kProgram);
  }
  if (!extracted) {
    fs::remove_all(staging, ec);
    return extracted;
  }
  // A complete folder of the same version from an earlier attempt is replaced, because renaming a
  // directory over a non-empty one fails.
  fs::remove_all(dest, ec);
  fs::rename(staging, dest, ec);
  if (ec) {
    fs::remove_all(staging, ec);
    return std::unexpected("cannot put the new version in place: " + ec.message());
  }
  return {};
}

// The pending file is written first, so the version to go back to is recorded before `current`
// moves. If that write fails, `current` is left untouched.
std::expected<void, std::string> switchToVersion(const Installation& installation, const std::string& version) {
  if (auto written = writeAtomically(installation.root / kPendingFile, installation.version + "\n"); !written) {
    return written;
  }
  return pointCurrentAt(installation.root, version);
}

void confirmStarted(const Installation& installation) {
  std::error_code ec;
  if (!fs::exists(installation.root / kPendingFile, ec)) return;
  // A pending file alone is not enough: the running version must be the one `current` points at.
  if (currentVersion(installation.root) != installation.version) return;  // an old copy started by hand
  fs::remove(installation.root / kPendingFile, ec);
  // Deletes every other entry in versions/, including the previous version and any staging folder,
  // so no rollback is possible after this.
  for (const auto& entry : fs::directory_iterator(installation.root / "versions", ec)) {
    if (entry.path().filename() != installation.version) fs::remove_all(entry.path(), ec);
  }
  spdlog::info("Updated to version {}", installation.version);
}

// Switches first and only then removes the pending file, so a failed switch keeps the recorded
// version for another try.
std::expected<std::string, std::string> rollBack(const fs::path& root) {
  auto previous = pendingVersion(root);
  if (!previous) return std::unexpected("there is no earlier version to go back to");
  const auto failed = currentVersion(root);
  if (auto switched = pointCurrentAt(root, *previous); !switched) return std::unexpected(switched.error());
  std::error_code ec;
  fs::remove(root / kPendingFile, ec);
  // `failed` is empty when the link could not be read. Nothing is removed if it already names the
  // version gone back to.
  if (!failed.empty() && failed != *previous) fs::remove_all(root / "versions" / failed, ec);
  return *previous;
}

int superviseUpdate(const fs::path& root, pid_t previous, std::chrono::seconds confirmWithin) {
  // The new version can only claim the single-instance channel once the old process is gone.
  for (auto until = std::chrono::steady_clock::now() + 30s; previous > 0 && ::kill(previous, 0) == 0;) {
    if (std::chrono::steady_clock::now() > until) {
      spdlog::error("The previous process {} did not end; not starting the update", previous);
      return 1;
    }
    std::this_thread::sleep_for(50ms);
  }
  // Starts through `current`, which switchToVersion has already pointed at the new version.
  auto child = start(root / "current" / "bin" / kProgram);
  if (!child) {
    spdlog::error("{}", child.error());
  } else {
    for (auto until = std::chrono::steady_clock::now() + confirmWithin; std::chrono::steady_clock::now() < until;) {
      std::error_code ec;
      if (!fs::exists(root / kPendingFile, ec)) return 0;  // the new version has started
      int status = 0;
      // Once the child has exited, waitpid returns its pid and reaps it, which ends the wait
      // early.
      if (::waitpid(*child, &status, WNOHANG) == *child) break;
      std::this_thread::sleep_for(50ms);
    }
    std::error_code ec;
    // Checked again in case the confirmation came after the last poll.
    if (!fs::exists(root / kPendingFile, ec)) return 0;
    // A result of 0 means the child is still running. A slow start is never rolled back; only an
    // exit or a failed spawn leads on.
    if (::waitpid(*child, nullptr, WNOHANG) == 0) return 0;  // still starting: let it finish
  }
  // Reached when the spawn failed or the child ended without removing the pending file.
  auto back = rollBack(root);
  if (!back) {
    spdlog::error("The new version did not start, and going back failed: {}", back.error());
    return 1;
  }
  spdlog::error("The new version did not start; went back to version {}", *back);
  // After rollBack, `current` names the old version again. The supervisor exits with 1 whether or
  // not this start succeeds.
  auto old = start(root / "current" / "bin" / kProgram);
  if (!old) spdlog::error("{}", old.error());
  return 1;
}

}  // namespace vantu::shell
