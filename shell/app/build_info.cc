/*
 * Builds the build's BuildInfo once from the VANTU_BUILD_* macros and returns that same instance
 * on every call.
 */
#include "app/build_info.h"

namespace vantu::shell {

const BuildInfo& buildInfo() {
  static const BuildInfo kInfo{VANTU_BUILD_VERSION, VANTU_BUILD_UPDATE_MANIFEST_URL, VANTU_BUILD_UPDATE_PUBLIC_KEY,
                               VANTU_BUILD_UPDATE_TARGET};
  return kInfo;
}

}  // namespace vantu::shell
