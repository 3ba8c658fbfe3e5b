// Names of exported files: safe on every file system and inside zip archives.
#pragma once

#include <string>
#include <string_view>

namespace vantu::transfer {

// No path separators, reserved or control characters, leading dots or trailing
// dots and spaces; at most `maxChars` characters; "Untitled" when nothing is left.
[[nodiscard]] std::string safeFileName(std::string_view name, std::size_t maxChars = 60);

}  // namespace vantu::transfer
