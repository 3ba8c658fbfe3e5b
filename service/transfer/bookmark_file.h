// The browsers' bookmark export format ("NETSCAPE-Bookmark-file-1"): nested
// <DL> lists of <DT><H3> folders and <DT><A HREF> links.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "store/bookmark_tree.h"

namespace vantu::transfer {

// What reading a file reports, in file order; a handler returning false stops the reading.
struct BookmarkEvents {
  std::function<bool(std::string name)> folderStart;
  std::function<bool()> folderEnd;
  std::function<bool(store::LinkEntry link)> link;
};

// Reads the bookmark format, and plain HTML pages of links (as some services
// export), front to back without building a document, so memory does not grow
// with the file. Returns the number of links reported.
std::size_t readBookmarkFile(std::string_view file, const BookmarkEvents& events);

[[nodiscard]] std::string writeBookmarkFile(const store::FolderEntry& root);

}  // namespace vantu::transfer
