/*
 * Moves the real image address into src for images a page loads by script, then resolves every
 * remaining src against the page url. resolveLazyImages first lets images found inside noscript
 * elements replace the placeholder before them or the noscript itself. Then, for each img whose
 * src isPlaceholder accepts, it tries in order known data-* keys, srcset attributes, any other
 * data-* attribute holding an address, and a source in an enclosing picture. Both passes collect
 * their node lists before editing, so replacements made during a pass don't disturb its iteration.
 */
#include "parse/lazy_images.h"

#include <algorithm>
#include <cstdlib>

#include "parse/address.h"
#include "text/ascii.h"

namespace vantu::parse {
namespace {

// A loose test: data: URIs, spaces and template braces are rejected, then any value containing an
// image extension or starting like an address passes; e.g. "photo.JPG?w=2" passes and "none"
// fails.
bool looksLikeImageAddress(std::string_view value) {
  if (value.empty() || value.size() > 4096 || value.starts_with("data:")) return false;
  if (value.find(' ') != std::string_view::npos || value.find('{') != std::string_view::npos) return false;
  const std::string text = ascii::lower(std::string(value));
  for (const char* extension : {".jpg", ".jpeg", ".png", ".gif", ".webp", ".avif", ".svg"}) {
    if (text.find(extension) != std::string::npos) return true;
  }
  return text.starts_with("http") || text.starts_with("//") || text.starts_with('/');
}

// A source that stands in until a script swaps in the real one.
bool isPlaceholder(std::string_view src) {
  // A missing src counts as a placeholder; so does any src merely containing one of the words
  // below, e.g. "lazyload-hero.jpg".
  if (src.empty()) return true;
  if (src.starts_with("data:")) return src.size() < 512;  // tiny inline pixels and blurred previews
  const std::string text = ascii::lower(std::string(src));
  for (const char* word : {"placeholder", "blank.", "spacer", "lazy", "pixel.", "transparent.", "1x1", "loading."}) {
    if (text.find(word) != std::string::npos) return true;
  }
  return false;
}

// The widest candidate of a srcset ("a.jpg 480w, b.jpg 960w" or "a.jpg 1x, b.jpg 2x").
std::string largestOfSrcset(std::string_view srcset) {
  std::string best;
  double bestSize = -1;
  std::size_t start = 0;
  while (start < srcset.size()) {
    while (start < srcset.size() && (srcset[start] == ' ' || srcset[start] == ',' || srcset[start] == '\n')) ++start;
    std::size_t end = start;
    while (end < srcset.size() && srcset[end] != ' ' && srcset[end] != '\n') ++end;
    // Addresses may contain commas; a trailing one ends the candidate.
    std::string address(srcset.substr(start, end - start));
    bool trailingComma = !address.empty() && address.back() == ',';
    if (trailingComma) address.pop_back();
    std::size_t next = end;
    // A candidate with no descriptor, or one atof reads as zero or less, counts as 1; ties keep
    // the earlier candidate because the comparison is strict.
    double size = 1;
    if (!trailingComma) {
      const std::size_t comma = srcset.find(',', end);
      const std::string descriptor(
          srcset.substr(end, comma == std::string_view::npos ? srcset.size() - end : comma - end));
      const double value = std::atof(descriptor.c_str());
      if (value > 0) size = value;
      next = comma == std::string_view::npos ? srcset.size() : comma + 1;
    }
    if (!address.empty() && size > bestSize) {
      best = address;
      bestSize = size;
    }
    start = next;
  }
  return best;
}

// An image whose src is already real is left untouched.
void fixImage(Node& image) {
  const std::string src = image.attr("src");
  if (!isPlaceholder(src)) return;
  for (const char* key : {"data-src", "data-original", "data-lazy-src", "data-url", "data-hi-res-src", "data-full-src",
                          "data-lazy", "data-echo", "data-actualsrc", "data-original-src"}) {
    const std::string value = image.attr(key);
    if (looksLikeImageAddress(value)) {
      image.setAttribute("src", value);
      return;
    }
  }
  for (const char* key : {"data-srcset", "data-lazy-srcset", "srcset"}) {
    const std::string best = largestOfSrcset(image.attr(key));
    // A data: candidate is passed over and the next attribute is tried.
    if (!best.empty() && !best.starts_with("data:")) {
      image.setAttribute("src", best);
      return;
    }
  }
  // Any other data-* attribute holding an image address.
  for (const auto& [name, value] : image.attributes) {
    // Requiring a dot keeps addresses without an extension, such as "/path", from being taken on
    // this weaker evidence.
    if (name.starts_with("data-") && looksLikeImageAddress(value) && value.find('.') != std::string::npos) {
      image.setAttribute("src", value);
      return;
    }
  }
  // <picture><source srcset>: the first source's best candidate.
  if (image.parent && image.parent->is("picture")) {
    for (const auto& sibling : image.parent->children) {
      if (!sibling->is("source")) continue;
      // Reads srcset, and data-srcset only when srcset is absent.
      const std::string best = largestOfSrcset(sibling->attr(sibling->attribute("srcset") ? "srcset" : "data-srcset"));
      if (!best.empty()) {
        image.setAttribute("src", best);
        return;
      }
    }
  }
}

// The one image of a subtree with no text of its own; null otherwise.
Node* soleImage(Node& node) {
  // An img answers for itself; otherwise any text in the subtree disqualifies it.
  if (node.is("img")) return &node;
  if (!textOf(node).empty()) return nullptr;
  auto images = elementsByTag(node, "img");
  return images.size() == 1 ? images.front() : nullptr;
}

// Finds the nearest element sibling before node, ignoring whitespace-only text; non-blank text in
// between gives null, so a noscript is never paired across text. Requires node to have a parent.
Node* previousElement(Node& node) {
  Node* previous = nullptr;
  for (auto& sibling : node.parent->children) {
    if (sibling.get() == &node) return previous;
    if (sibling->isElement())
      previous = sibling.get();
    else if (!collapseSpace(sibling->text).empty())
      previous = nullptr;
  }
  return nullptr;
}

// A <noscript> holding the real image replaces the placeholder just before it,
// or stands in its own place when there is none.
void useNoscriptCopy(Node& noscript) {
  // The content is turned back into markup and parsed again, since it may be text holding markup
  // as well as elements.
  std::string markup;
  for (const auto& child : noscript.children) markup += child->isElement() ? outerHtml(*child) : child->text;
  auto fragment = parseFragment(markup);
  Node* copy = soleImage(*fragment);
  if (!copy || isPlaceholder(copy->attr("src"))) return;
  auto image = copy->detach();
  if (Node* previous = previousElement(noscript)) {
    if (Node* placeholder = soleImage(*previous)) {
      for (const auto& [name, value] : placeholder->attributes) {
        // The replacement keeps its own attributes and gains the placeholder's other ones, except
        // src and srcset, which hold the placeholder's address.
        if (!image->attribute(name) && name != "src" && name != "srcset") image->setAttribute(name, value);
      }
      // In this case the noscript itself stays in the tree.
      placeholder->replaceWith(std::move(image));
      return;
    }
  }
  noscript.replaceWith(std::move(image));
}

}  // namespace

void resolveLazyImages(Node& document, const std::string& url) {
  for (Node* noscript : elementsByTag(document, "noscript")) {
    if (noscript->parent) useNoscriptCopy(*noscript);
  }
  for (Node* image : elementsByTag(document, "img")) {
    fixImage(*image);
    const std::string src = image->attr("src");
    // Data URIs stay as written; any other non-empty src becomes absolute.
    if (!src.empty() && !src.starts_with("data:")) image->setAttribute("src", absoluteUrl(url, src));
  }
}

}  // namespace vantu::parse
