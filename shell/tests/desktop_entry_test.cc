/*
 * Checks that the generated desktop entry names exactly the given program and declares the vantu
 * scheme handler. executableOf reads the entry back with GLib's key-file parser, takes Exec and
 * splits it as a shell would. A path with spaces, quotes, dollar signs, backticks, backslashes or
 * a line break must therefore survive both the key-file escaping and the shell quoting.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/linux/desktop_entry.h"

namespace vantu::shell {
namespace {

// Parses the entry the way the desktop does and returns the program it would start.
std::string executableOf(const std::string& entry) {
  GKeyFile* file = g_key_file_new();
  EXPECT_TRUE(g_key_file_load_from_data(file, entry.c_str(), entry.size(), G_KEY_FILE_NONE, nullptr));
  gchar* exec = g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr);
  g_key_file_free(file);
  if (!exec) return "<no Exec>";
  gchar** argv = nullptr;
  EXPECT_TRUE(g_shell_parse_argv(exec, nullptr, &argv, nullptr)) << exec;
  std::string program = argv && argv[0] ? argv[0] : "";
  g_strfreev(argv);
  g_free(exec);
  return program;
}

TEST(DesktopEntry, ExecStartsExactlyThisExecutable) {
  const char* paths[] = {
      "/opt/vantu/vantu-desktop", "/home/a b/apps/vantu-desktop", "/tmp/quote\"and'apostrophe/vantu",
      "/tmp/$HOME`id`/vantu",     "/tmp/back\\slash/vantu",       "/tmp/line\nbreak/vantu",
  };
  for (const char* path : paths) {
    std::string entry = desktopEntryText(path, "/icons/vantu.png");
    EXPECT_EQ(executableOf(entry), path) << entry;
  }
}

TEST(DesktopEntry, DeclaresTheSchemeHandler) {
  std::string entry = desktopEntryText("/opt/100%/vantu", "/icons/vantu.png");
  // The percent sign in the path appears doubled because Exec treats a single percent as a field
  // code, like the trailing %u that receives the opened link.
  EXPECT_NE(entry.find("Exec=\"/opt/100%%/vantu\" %u\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("MimeType=x-scheme-handler/vantu;\n"), std::string::npos);
  EXPECT_NE(entry.find("Name=Vantu\n"), std::string::npos);
}

}  // namespace
}  // namespace vantu::shell
