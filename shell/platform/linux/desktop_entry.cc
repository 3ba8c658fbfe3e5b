#include "platform/linux/desktop_entry.h"

#include "app/app_identity.h"

namespace vantu::shell {
namespace {

// Escapes for a key file string value: backslash and line breaks.
std::string keyFileValue(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else
      out += c;
  }
  return out;
}

// One Exec argument: always quoted, with the characters that are special inside quotes escaped,
// and "%" doubled so it is not taken for a field code.
std::string execArgument(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    if (c == '%') out += '%';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::string desktopEntryText(const std::filesystem::path& executable, const std::filesystem::path& icon) {
  std::string text;
  text += "[Desktop Entry]\n";
  text += "Type=Application\n";
  text += std::string("Name=") + identity::kProductName + "\n";
  text += std::string("Comment=") + identity::kDescription + "\n";
  text += "Exec=" + keyFileValue(execArgument(executable.string())) + " %u\n";
  text += "Icon=" + keyFileValue(icon.string()) + "\n";
  text += "Terminal=false\n";
  text += "Categories=Office;\n";
  text += "MimeType=x-scheme-handler/vantu;\n";
  text += std::string("StartupWMClass=") + identity::kIdentifier + "\n";
  return text;
}

}  // namespace vantu::shell
