// What a page says about itself: title, author, summary, site, lead image,
// language and publication time, from meta tags, JSON-LD and the document.
#pragma once

#include <string>

#include "parse/dom.h"

namespace vantu::parse {

struct Metadata {
  std::string title, byline, excerpt, siteName, leadImage, lang, published;
};

// `url` is the page's address, for making the lead image absolute.
[[nodiscard]] Metadata readMetadata(Node& document, const std::string& url);

}  // namespace vantu::parse
