// Zip archives built in memory, one entry per exported file.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vantu::transfer {

struct ZipEntry {
  std::string name;  // already a safe file name; repeats get " (2)", " (3)" before the extension
  std::string bytes;
};

// nullopt when libzip fails.
[[nodiscard]] std::optional<std::string> writeZip(const std::vector<ZipEntry>& entries);

}  // namespace vantu::transfer
