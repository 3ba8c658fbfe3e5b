/*
 * Makes a file name from any text: reserved and control bytes become underscores, and leading and
 * trailing dots and spaces are dropped.
 */
#include "transfer/file_names.h"

namespace vantu::transfer {

std::string safeFileName(std::string_view name, std::size_t maxChars) {
  std::string out;
  std::size_t chars = 0;
  for (char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    const bool reserved = c < 0x20 || c == 0x7f || std::string_view("/\\:*?\"<>|").find(ch) != std::string_view::npos;
    const char kept = reserved ? '_' : ch;
    // Continuation bytes are not counted, so the cut never splits a UTF-8 character.
    if ((c & 0xC0) != 0x80 && ++chars > maxChars) break;
    if ((kept == '.' || kept == ' ') && out.empty()) {
      --chars;
      continue;
    }
    out += kept;
  }
  while (!out.empty() && (out.back() == '.' || out.back() == ' ')) out.pop_back();
  return out.empty() ? "Untitled" : out;
}

}  // namespace vantu::transfer
