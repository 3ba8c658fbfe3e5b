// A library as a tree of folders holding links, as an export reads it; a
// LinkEntry is also one link of a bookmark file being imported.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantu::store {

// A passage kept from the link's page, with the reader's note on it.
struct Highlight {
  std::string text;
  std::string note;
};

struct LinkEntry {
  std::string title;
  std::string url;
  std::string description;
  std::vector<std::string> tagPaths;
  std::optional<std::int64_t> createTime;  // ms since the epoch
  std::vector<Highlight> highlights;
};

// The root has no name and stands for the top level (the inbox).
struct FolderEntry {
  std::string name;
  std::vector<FolderEntry> folders;
  std::vector<LinkEntry> links;
};

}  // namespace vantu::store
