// An imported file of links in any of the formats the import reads (told from its content).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "transfer/link_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)vantu::transfer::countLinks(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
