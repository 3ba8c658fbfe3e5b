// ASCII case folding for markup names, header values and addresses; other bytes are left as they are.
#pragma once

#include <string>
#include <string_view>

namespace vantu::ascii {

[[nodiscard]] inline std::string lower(std::string_view text) {
  std::string out(text);
  for (auto& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace vantu::ascii
