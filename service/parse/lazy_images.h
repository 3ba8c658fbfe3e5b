// Images that pages load by script: the real address moved into `src` from
// data-* attributes, srcset and <noscript> copies, before anything is scored.
#pragma once

#include <string>

#include "parse/dom.h"

namespace vantu::parse {

void resolveLazyImages(Node& document, const std::string& url);

}  // namespace vantu::parse
