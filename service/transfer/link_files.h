// The files of links users bring from browsers and other read-later apps: the
// bookmark file (or a plain page of links), a CSV or JSON list of links, and
// the Markdown that our own highlights export writes. Each is read front to
// back into the same events as the bookmark file.
#pragma once

#include <cstddef>
#include <expected>
#include <string_view>

#include "transfer/bookmark_file.h"

namespace vantu::transfer {

enum class LinkFileError { NotLinkFile };

enum class LinkFileFormat { BookmarkHtml, Csv, Json, HighlightsMarkdown };

// Decided from the content alone: large files reach the service under a fixed stored name.
[[nodiscard]] LinkFileFormat linkFileFormat(std::string_view file);

// Returns the number of links reported.
std::size_t readLinkFile(std::string_view file, const BookmarkEvents& events);

// The number of links, or NotLinkFile for binary data and for anything without a single link.
[[nodiscard]] std::expected<std::size_t, LinkFileError> countLinks(std::string_view file);

}  // namespace vantu::transfer
