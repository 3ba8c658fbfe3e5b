// The article fragment as stored: only an allow-list of elements and attributes,
// absolute addresses, nothing that runs; and its plain text.
#pragma once

#include <string>

#include "parse/dom.h"

namespace vantu::parse {

// Cleans the children of `root` in place; `url` is the page's address.
void cleanFragment(Node& root, const std::string& url);
// Text with paragraphs on their own lines, for search and reading aids.
[[nodiscard]] std::string plainText(const Node& root);
[[nodiscard]] bool isBlockElement(std::string_view tag);

}  // namespace vantu::parse
