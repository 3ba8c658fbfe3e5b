// A library (or a bookmark file) as a tree of folders holding links: what an
// import writes and what an export reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantu::store {

struct LinkEntry {
  std::string title;
  std::string url;
  std::string description;
  std::vector<std::string> tagPaths;
  std::optional<std::int64_t> createTime;  // ms since the epoch
};

// The root has no name and stands for the top level (the inbox on import).
struct FolderEntry {
  std::string name;
  std::vector<FolderEntry> folders;
  std::vector<LinkEntry> links;
};

[[nodiscard]] inline std::size_t countLinks(const FolderEntry& folder) {
  std::size_t count = folder.links.size();
  for (const auto& child : folder.folders) count += countLinks(child);
  return count;
}

}  // namespace vantu::store
