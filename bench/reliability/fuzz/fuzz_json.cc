// A parameter carrying JSON text, as the list and batch endpoints read it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "http/params.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  vantu::http::Params params(std::multimap<std::string, std::string>{{"value", text}});
  (void)params.jsonText("value");
  vantu::http::Params refs(std::multimap<std::string, std::string>{{"searchEngines", text}});
  (void)refs.cardRefs("searchEngines");
  return 0;
}
