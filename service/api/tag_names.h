// Tag names as the client sends them: "a,b/c" lists and linked names
// ({name, link: {name, ...}}), both turned into "/"-joined paths.
#pragma once

#include <string>
#include <vector>

#include "http/params.h"

namespace vantu::api {

inline constexpr std::size_t kTagNameLimit = 30;

// Normalises the path and checks each segment's length and the depth; empty when rejected.
[[nodiscard]] std::string checkedTagPath(http::Params& params, const std::string& raw);
// `tagsStr`: paths joined with ",".
[[nodiscard]] std::vector<std::string> tagPathsFromList(http::Params& params, const char* name);
// JSON text of an array of linked names.
[[nodiscard]] std::vector<std::string> tagPathsFromLinkedNames(http::Params& params, const char* name);

}  // namespace vantu::api
