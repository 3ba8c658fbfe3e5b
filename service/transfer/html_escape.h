// Text placed into HTML (element text and quoted attribute values).
#pragma once

#include <string>
#include <string_view>

namespace vantu::transfer {

[[nodiscard]] inline std::string escapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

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
