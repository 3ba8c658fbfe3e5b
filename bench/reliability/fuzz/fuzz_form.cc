// A query text or urlencoded form body, and every reader a handler may apply to its values.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "http/params.h"
#include "http/url_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::multimap<std::string, std::string> values;
  vantu::http::parseQueryText(text, values);
  vantu::http::Params params(values);
  for (const auto& [name, value] : values) {
    (void)params.text(name, 50);
    (void)params.flag(name);
    (void)params.integer(name, -1000, 1000);
    (void)params.id(name);
    (void)params.joinedIds(name);
    (void)params.joinedIntegers(name, 0, 5);
    (void)params.cardRefs(name);
    (void)vantu::http::countChars(value);
  }
  (void)vantu::http::decodeUrl(text, true);
  (void)vantu::http::plainHost(text);
  return 0;
}
