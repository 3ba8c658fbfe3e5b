#include <regex>
#include <string>

#include "platform/system_opener.h"

namespace vantu::shell {

bool isOpenableUrl(std::string_view url) {
  static const std::regex kPattern(R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)");
  return std::regex_search(std::string(url), kPattern);
}

}  // namespace vantu::shell
