/*
 * Handles the command-line modes that run instead of the desktop app: printing the version,
 * checking an update package's signature, and supervising the end of an update. runToolMode
 * returns an exit status when the first argument selects one of these, or nothing so normal
 * startup continues; usage errors return 2.
 */
#include "app/tool_modes.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "app/build_info.h"
#include "app/logging.h"
#include "platform/scheme_registration.h"
#include "platform/user_dirs.h"
#include "update/installation.h"
#include "update/update_signature.h"

namespace vantu::shell {
namespace {

using namespace std::chrono_literals;

int verifyUpdate(const char* file, const char* signature, const char* key) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", file);
    return 1;
  }
  // Reads the whole package into memory before its signature is checked.
  std::vector<unsigned char> package((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (auto verified = verifyUpdateSignature(package, signature, key); !verified) {
    std::fprintf(stderr, "%s\n", verified.error().c_str());
    return 1;
  }
  std::printf("signature ok\n");
  return 0;
}

int finishUpdate(std::string_view pidText) {
  pid_t pid = 0;
  // Refuses text that does not start with digits and any id that is zero or negative.
  if (std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid).ec != std::errc() || pid <= 0) {
    std::fprintf(stderr, "--finish-update needs a process id\n");
    return 2;
  }
  auto installation = findInstallation(runningExecutable());
  if (!installation) {
    std::fprintf(stderr, "--finish-update runs only from an installation\n");
    return 2;
  }
  // Logging starts only once the id is valid and an installation has been found.
  initLogging(appStateDir());
  // The exit status is whatever superviseUpdate returns for this installation's root, the given
  // process and a 60-second limit.
  return superviseUpdate(installation->root, pid, 60s);
}

}  // namespace

std::optional<int> runToolMode(std::span<char* const> args) {
  if (args.empty()) return std::nullopt;
  const std::string_view mode = args[0];
  // --version counts only on its own; with more arguments it falls through to normal startup,
  // where parseLaunchOptions refuses it as an unknown option.
  if (mode == "--version" && args.size() == 1) {
    std::printf("%s\n", buildInfo().version);
    return 0;
  }
  if (mode == "--verify-update") {
    if (args.size() != 4) {
      std::fprintf(stderr, "usage: vantu-desktop --verify-update FILE SIGNATURE PUBLIC_KEY\n");
      return 2;
    }
    return verifyUpdate(args[1], args[2], args[3]);
  }
  if (mode == "--finish-update") {
    if (args.size() != 2) {
      std::fprintf(stderr, "usage: vantu-desktop --finish-update PID\n");
      return 2;
    }
    return finishUpdate(args[1]);
  }
  return std::nullopt;
}

}  // namespace vantu::shell
