// A multipart/form-data body; the first line is taken as its Content-Type so the boundary varies too.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "http/multipart.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto newline = input.find('\n');
  const auto type = newline == std::string_view::npos ? std::string_view("multipart/form-data; boundary=b")
                                                      : input.substr(0, newline);
  const auto body = newline == std::string_view::npos ? input : input.substr(newline + 1);
  (void)vantu::http::parseMultipart(type, body);
  return 0;
}
