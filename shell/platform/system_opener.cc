#include <regex>
#include <string>

#include "platform/system_opener.h"

namespace vantu::shell {

bool is_openable_url(std::string_view url) {
  static const std::regex pattern(R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)");
  return std::regex_search(std::string(url), pattern);
}

}  // namespace vantu::shell
