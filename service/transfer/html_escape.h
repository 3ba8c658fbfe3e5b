// What exported HTML may contain: escaped text, and links only to web addresses.
#pragma once

#include <string>
#include <string_view>

#include "http/html_escape.h"

namespace vantu::transfer {

using http::escapeHtml;

// Only web addresses become links; anything else would run or open locally.
[[nodiscard]] inline bool isWebAddress(std::string_view url) {
  auto startsWith = [&url](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      if ((url[i] | 0x20) != prefix[i]) return false;
    }
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

}  // namespace vantu::transfer
