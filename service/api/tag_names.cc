/*
 * Turns the client's tag input into normalised "/"-joined paths, with checkedTagPath as the one
 * gate. It rejects a path with a segment over kTagNameLimit characters or with more than
 * kMaxTagDepth segments. Comma lists and nested name/link objects are both split into raw paths
 * and passed through it. Rejections are recorded on params, and callers read params.failure()
 * afterwards.
 */
#include "api/tag_names.h"

#include "store/tag_tree.h"
#include "store/tags.h"

namespace vantu::api {

using store::kMaxTagDepth;

std::string checkedTagPath(http::Params& params, const std::string& raw) {
  const std::string path = store::normaliseTagPath(raw);
  std::size_t start = 0;
  int depth = 0;
  // Depth counts segments, so "a/b/c" reaches 3. An empty path skips the loop and comes back empty
  // without a rejection.
  while (start <= path.size() && !path.empty()) {
    const auto slash = path.find('/', start);
    const auto segment = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (http::countChars(segment) > kTagNameLimit || ++depth > kMaxTagDepth) {
      params.reject("tag names are at most 30 characters and 10 levels deep");
      return {};
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return path;
}

std::vector<std::string> tagPathsFromList(http::Params& params, const char* name) {
  std::vector<std::string> paths;
  auto text = params.text(name, 10000).value_or("");
  std::size_t start = 0;
  while (start < text.size()) {
    auto comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    auto path = checkedTagPath(params, text.substr(start, comma - start));
    // An empty result, whether blank or rejected, is skipped, so later pieces are still checked.
    if (!path.empty()) paths.push_back(std::move(path));
    start = comma + 1;
  }
  return paths;
}

std::vector<std::string> tagPathsFromLinkedNames(http::Params& params, const char* name) {
  std::vector<std::string> paths;
  auto linked = params.jsonText(name);
  if (linked.is_null()) return paths;
  if (!linked.is_array()) {
    params.reject(std::string(name) + " must be a JSON array of linked names");
    return paths;
  }
  for (const auto& entry : linked) {
    if (!entry.is_object()) {
      params.reject(std::string(name) + " holds a malformed linked name");
      return {};
    }
    std::string raw;
    const nlohmann::json* node = &entry;
    // The walk follows link while it is an object: {name:a, link:{name:b}} gives "a/b". A level
    // past kMaxTagDepth or without a string name discards every path collected so far.
    for (int depth = 0; node && node->is_object(); ++depth) {
      auto it = node->find("name");
      if (depth >= kMaxTagDepth || it == node->end() || !it->is_string()) {
        params.reject(std::string(name) + " holds a malformed linked name");
        return {};
      }
      raw += (raw.empty() ? "" : "/") + it->get<std::string>();
      auto link = node->find("link");
      node = link == node->end() ? nullptr : &*link;
    }
    auto path = checkedTagPath(params, raw);
    if (!path.empty()) paths.push_back(std::move(path));
  }
  return paths;
}

}  // namespace vantu::api
