/*
 * Builds per-user config, data and state folders from GLib's XDG base directories plus the
 * application identifier, and picks the user's display name.
 */
#include <glib.h>

#include "app/app_identity.h"
#include "platform/user_dirs.h"

namespace vantu::shell {

std::filesystem::path appConfigDir() { return std::filesystem::path(g_get_user_config_dir()) / identity::kIdentifier; }
std::filesystem::path appDataDir() { return std::filesystem::path(g_get_user_data_dir()) / identity::kIdentifier; }
std::filesystem::path appStateDir() { return std::filesystem::path(g_get_user_state_dir()) / identity::kIdentifier; }

std::string userDisplayName() {
  std::string name = g_get_real_name();
  // GLib gives "Unknown" when no real name is known, so that too falls back to the login name.
  return name.empty() || name == "Unknown" ? g_get_user_name() : name;
}

}  // namespace vantu::shell
