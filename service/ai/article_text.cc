/*
 * Parses the HTML with gumbo and finds the first BODY element. It walks the body's elements in
 * document order, counting every element per upper-case tag name to give it an index. It emits
 * each heading, and each text block that holds no other block or heading, together with its raw
 * text. If none of the emitted blocks is a text block, the whole body's text is added as a single
 * DIV block with index -2. The gumbo output is freed before returning, so blocks keep only their
 * own copied strings.
 */
#include "ai/article_text.h"

#include <array>
#include <map>

#include <gumbo.h>

namespace vantu::ai {
namespace {

// Only the innermost of nested text blocks is emitted, so an LI holding a P yields just the P.
constexpr std::array kTextBlockTags = {GUMBO_TAG_P,   GUMBO_TAG_LI, GUMBO_TAG_BLOCKQUOTE,
                                       GUMBO_TAG_PRE, GUMBO_TAG_DD, GUMBO_TAG_DT,
                                       GUMBO_TAG_TD,  GUMBO_TAG_TH, GUMBO_TAG_FIGCAPTION};

// Elements with these tags are left out of the text, and they and everything below them are left
// out of the per-tag counts.
bool skipped(GumboTag tag) {
  return tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE || tag == GUMBO_TAG_NOSCRIPT || tag == GUMBO_TAG_TEMPLATE;
}

int headingLevel(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_H1:
      return 1;
    case GUMBO_TAG_H2:
      return 2;
    case GUMBO_TAG_H3:
      return 3;
    case GUMBO_TAG_H4:
      return 4;
    case GUMBO_TAG_H5:
      return 5;
    case GUMBO_TAG_H6:
      return 6;
    default:
      return 0;
  }
}

bool isTextBlock(GumboTag tag) {
  for (auto t : kTextBlockTags)
    if (t == tag) return true;
  return false;
}

// Unknown tags keep their spelling from the source, reduced to the bare name. Only ASCII letters
// are upper-cased, so "p" becomes "P".
std::string upperTagName(const GumboElement& element) {
  std::string name;
  if (element.tag == GUMBO_TAG_UNKNOWN) {
    GumboStringPiece piece = element.original_tag;
    gumbo_tag_from_original_text(&piece);
    name.assign(piece.data, piece.length);
  } else {
    name = gumbo_normalized_tagname(element.tag);
  }
  for (auto& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name;
}

// Text, whitespace and CDATA nodes are appended unchanged in document order. Other node types and
// skipped elements add nothing.
void appendText(const GumboNode* node, std::string& out) {
  if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA) {
    out += node->v.text.text;
    return;
  }
  if (node->type != GUMBO_NODE_ELEMENT || skipped(node->v.element.tag)) return;
  const GumboVector& children = node->v.element.children;
  for (unsigned i = 0; i < children.length; ++i) appendText(static_cast<const GumboNode*>(children.data[i]), out);
}

// Whether a text block or heading lies below this element.
bool containsBlock(const GumboNode* node) {
  // Searches the whole subtree, not only direct children, so a P inside a DIV inside a TD still
  // stops the TD from being emitted.
  const GumboVector& children = node->v.element.children;
  for (unsigned i = 0; i < children.length; ++i) {
    const auto* child = static_cast<const GumboNode*>(children.data[i]);
    if (child->type != GUMBO_NODE_ELEMENT) continue;
    const auto tag = child->v.element.tag;
    if (isTextBlock(tag) || headingLevel(tag) > 0 || containsBlock(child)) return true;
  }
  return false;
}

struct Walk {
  std::map<std::string, std::int64_t> seen;  // elements met per tag, the reader's index
  std::vector<TextBlock> blocks;

  void visit(const GumboNode* node) {
    if (node->type != GUMBO_NODE_ELEMENT || skipped(node->v.element.tag)) return;
    const auto& element = node->v.element;
    const auto tag = upperTagName(element);
    // The counter advances for every visited element, emitted or not. So the third P met under the
    // body gets index 2, even if an earlier P was never emitted.
    const auto index = seen[tag]++;
    const int level = headingLevel(element.tag);
    // Headings are emitted even when they contain blocks. Children are still visited afterwards,
    // so a P inside a heading also becomes its own block.
    if (level > 0 || (isTextBlock(element.tag) && !containsBlock(node))) {
      TextBlock block{tag, index, {}, level};
      appendText(node, block.text);
      blocks.push_back(std::move(block));
    }
    for (unsigned i = 0; i < element.children.length; ++i)
      visit(static_cast<const GumboNode*>(element.children.data[i]));
  }
};

// Depth-first; returns the first BODY in document order, or null when the root holds none.
const GumboNode* findBody(const GumboNode* node) {
  if (node->type != GUMBO_NODE_ELEMENT) return nullptr;
  if (node->v.element.tag == GUMBO_TAG_BODY) return node;
  for (unsigned i = 0; i < node->v.element.children.length; ++i) {
    if (auto* body = findBody(static_cast<const GumboNode*>(node->v.element.children.data[i]))) return body;
  }
  return nullptr;
}

}  // namespace

std::vector<TextBlock> articleBlocks(std::string_view html) {
  GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size());
  std::vector<TextBlock> blocks;
  if (const GumboNode* body = findBody(output->root)) {
    Walk walk;
    const auto& children = body->v.element.children;
    // The walk starts at the body's children, so BODY itself never enters the per-tag counts.
    for (unsigned i = 0; i < children.length; ++i) walk.visit(static_cast<const GumboNode*>(children.data[i]));
    blocks = std::move(walk.blocks);
    bool hasText = false;
    // Any block with heading level 0 counts as text.
    for (const auto& b : blocks) hasText = hasText || b.headingLevel == 0;
    if (!hasText) {
      // Fallback for content with no text blocks; index -2 names the article root, and its text is
      // all of the body.
      TextBlock root{"DIV", -2, {}, 0};
      appendText(body, root.text);
      blocks.push_back(std::move(root));
    }
  }
  gumbo_destroy_output(&kGumboDefaultOptions, output);
  return blocks;
}

// Counts lead bytes and skips continuation bytes. A lead byte of 0xF0 or above starts a four-byte
// sequence, which is worth two units. Example: "é😀" is 2+4 bytes, giving 1+2 = 3 units.
std::int64_t utf16Length(std::string_view utf8) {
  std::int64_t units = 0;
  for (unsigned char c : utf8) {
    if ((c & 0xC0) == 0x80) continue;  // continuation byte
    units += c >= 0xF0 ? 2 : 1;        // four-byte sequences are surrogate pairs
  }
  return units;
}

}  // namespace vantu::ai
