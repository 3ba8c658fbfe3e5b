// Reads a zip archive held in memory, within limits that keep a crafted archive from
// exhausting memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "transfer/zip_writer.h"

namespace vantu::transfer {

struct ZipLimits {
  std::size_t maxEntries = 100000;
  std::uint64_t maxTotalBytes = 512ULL << 20;  // uncompressed, all entries together
};

// The entries in archive order; nullopt when the bytes are no zip archive, an entry cannot be
// read or the limits are passed.
[[nodiscard]] std::optional<std::vector<ZipEntry>> readZip(std::string_view bytes, ZipLimits limits = {});

}  // namespace vantu::transfer
