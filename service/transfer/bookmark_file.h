// The browsers' bookmark export format ("NETSCAPE-Bookmark-file-1"): nested
// <DL> lists of <DT><H3> folders and <DT><A HREF> links.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "store/bookmark_tree.h"

namespace vantu::transfer {

enum class BookmarkFileError { NotBookmarkFile };

// Accepts the bookmark format and plain HTML pages of links (as some services
// export); anything without a single link, or binary data, is not a bookmark file.
[[nodiscard]] std::expected<store::FolderEntry, BookmarkFileError> parseBookmarkFile(std::string_view file);
[[nodiscard]] std::string writeBookmarkFile(const store::FolderEntry& root);

}  // namespace vantu::transfer
