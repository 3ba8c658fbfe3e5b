/*
 * Extracts text from HTML with Gumbo. collectText walks the tree depth first, skips script and
 * style elements, and appends each text or CDATA node with whitespace runs collapsed. htmlToText
 * runs it from the root; pageTitle runs it from the first title element found in document order.
 * Both trim the trailing space.
 */
#include "fetch/html_text.h"

#include <gumbo.h>

#include "fetch/parsed_html.h"

namespace vantu::fetch {
namespace {

void appendCollapsed(std::string& out, std::string_view text) {
  for (char c : text) {
    const bool space = c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f';
    if (space) {
      // Leading whitespace is dropped and any run becomes one space, because a space is added only
      // after a non-space.
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
}

void collectText(const GumboNode* node, std::string& out) {
  if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_CDATA) {
    appendCollapsed(out, node->v.text.text);
    // A space after each text node keeps adjacent elements apart. Example: "<b>a</b><i>b</i>"
    // gives "a b" rather than "ab".
    if (!out.empty() && out.back() != ' ') out += ' ';
    return;
  }
  // Comments, and the nodes Gumbo keeps for whitespace only, stop here and add nothing.
  if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_DOCUMENT) return;
  if (node->type == GUMBO_NODE_ELEMENT &&
      (node->v.element.tag == GUMBO_TAG_SCRIPT || node->v.element.tag == GUMBO_TAG_STYLE)) {
    return;
  }
  const GumboVector& children =
      node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
  for (unsigned i = 0; i < children.length; ++i) {
    collectText(static_cast<const GumboNode*>(children.data[i]), out);
  }
}

const GumboNode* findTitle(const GumboNode* node) {
  if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_DOCUMENT) return nullptr;
  if (node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == GUMBO_TAG_TITLE) return node;
  const GumboVector& children =
      node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
  for (unsigned i = 0; i < children.length; ++i) {
    if (auto* found = findTitle(static_cast<const GumboNode*>(children.data[i]))) return found;
  }
  return nullptr;
}

}  // namespace

std::string htmlToText(std::string_view html) {
  // Input with neither '<' nor '&' is returned unparsed, with its whitespace left as it was.
  // Example: "a  b" keeps both spaces.
  if (html.find('<') == std::string_view::npos && html.find('&') == std::string_view::npos) {
    return std::string(html);
  }
  fetch::ParsedHtml parsed(html);
  std::string out;
  collectText(parsed.output->root, out);
  // At most one trailing space can exist, since appendCollapsed never doubles one.
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::optional<std::string> pageTitle(std::string_view html) {
  fetch::ParsedHtml parsed(html);
  const GumboNode* title = findTitle(parsed.output->document);
  if (!title) return std::nullopt;
  std::string text;
  collectText(title, text);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  // A title made only of whitespace counts as missing.
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace vantu::fetch
