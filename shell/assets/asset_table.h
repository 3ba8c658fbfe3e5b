#pragma once
#include <cstddef>
#include <span>
#include <string_view>

namespace vantu::shell {

// One embedded file: its absolute path and where its Brotli body sits in the blob.
// Paths with identical content share one body.
struct AssetRecord {
  std::string_view path;
  std::size_t offset;
  std::size_t compressedSize;
  std::size_t originalSize;
};

struct AssetTable {
  std::span<const AssetRecord> records;  // sorted by path
  const unsigned char* blob;
};

// The table compiled into the executable from the interface's build output.
AssetTable embeddedAssets();

}  // namespace vantu::shell
