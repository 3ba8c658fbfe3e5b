/*
 * Builds a mutable Node tree from a gumbo parse, lets callers edit it, and turns it back into text
 * or HTML. convert copies gumbo's output iteratively, lower-casing tag and attribute names and
 * capping nesting at kMaxDepth. Each Node owns its children through unique_ptr and holds a raw
 * parent pointer, which append, detach, replaceWith and unwrap keep in step with ownership. The
 * searches and textOf are driven by walk, while serialise keeps its own stack of (node, closing)
 * entries; the destructor avoids recursion, like the walks, so very deep trees cannot exhaust the
 * stack.
 */
#include "parse/dom.h"

#include <algorithm>
#include <cctype>

#include <gumbo.h>

#include "fetch/parsed_html.h"
#include "http/html_escape.h"
#include "text/ascii.h"

namespace vantu::parse {
namespace {

// Known tags take gumbo's normalised name; unknown ones are cut from the source text by
// gumbo_tag_from_original_text and lower-cased.
std::string tagName(const GumboElement& element) {
  if (element.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(element.tag);
  GumboStringPiece piece = element.original_tag;
  gumbo_tag_from_original_text(&piece);
  return ascii::lower(std::string_view(piece.data, piece.length));
}

// Deeper than this, elements give their content to the element at this depth:
// no real page nests so deep, and a hostile one must not make every later walk
// over the tree cost its depth.
constexpr std::size_t kMaxDepth = 200;

// Copies gumbo's tree without recursion: deeply nested input must not exhaust the stack.
void convert(const GumboNode* root, Node& out) {
  // One pending copy: the gumbo node to read, the Node its content goes into, and how many element
  // levels lie above that target.
  struct Step {
    const GumboNode* source;
    Node* target;
    std::size_t depth;
  };
  std::vector<Step> stack{{root, &out, 0}};
  while (!stack.empty()) {
    const Step step = stack.back();
    stack.pop_back();
    // Text reaches this point only when it was queued behind flattened content; appending it now
    // keeps its place after that content.
    if (step.source->type == GUMBO_NODE_TEXT || step.source->type == GUMBO_NODE_WHITESPACE ||
        step.source->type == GUMBO_NODE_CDATA) {
      step.target->append(makeText(step.source->v.text.text));
      continue;
    }
    // Besides text, only document, element and template nodes are ever queued, and templates are
    // read through the element fields like any other element.
    const GumboVector* children =
        step.source->type == GUMBO_NODE_DOCUMENT ? &step.source->v.document.children : &step.source->v.element.children;
    // Pushed in reverse so they are appended in document order.
    std::vector<Step> added;
    for (unsigned i = 0; i < children->length; ++i) {
      const auto* child = static_cast<const GumboNode*>(children->data[i]);
      switch (child->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
          // Text is appended at once unless an entry for this same target is already queued, which
          // only happens for an over-deep element whose content will be flattened into the target
          // later; appending now would put the text ahead of that content.
          if (!added.empty() && added.back().target == step.target) {
            // Text after flattened content must come after it: queue it in order.
            added.push_back({child, step.target, step.depth});
          } else {
            step.target->append(makeText(child->v.text.text));
          }
          break;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
          // At the cap the child element is not created: it is queued with the same target and
          // depth, so its children, and theirs in turn, land in the deepest element that was
          // created.
          if (step.depth >= kMaxDepth) {
            added.push_back({child, step.target, step.depth});
            break;
          }
          auto element = makeElement(tagName(child->v.element));
          const GumboVector& attributes = child->v.element.attributes;
          for (unsigned a = 0; a < attributes.length; ++a) {
            const auto* attribute = static_cast<const GumboAttribute*>(attributes.data[a]);
            // Names are lower-cased while values are kept as written.
            element->attributes.emplace_back(ascii::lower(attribute->name), attribute->value);
          }
          added.push_back({child, step.target->append(std::move(element)), step.depth + 1});
          break;
        }
        default:
          break;
      }
    }
    for (auto it = added.rbegin(); it != added.rend(); ++it) stack.push_back(*it);
  }
}

void appendCollapsed(std::string& out, std::string_view text) {
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
}

// includeSelf selects outerHtml rather than innerHtml. Attribute values and text are escaped,
// except text directly under script or style; void elements are written without a closing tag or
// children, e.g. an img prints only its opening tag.
void serialise(const Node& root, std::string& out, bool includeSelf) {
  // Iterative: an explicit stack of (node, closing?) entries.
  std::vector<std::pair<const Node*, bool>> stack;
  if (includeSelf)
    stack.emplace_back(&root, false);
  else
    for (auto it = root.children.rbegin(); it != root.children.rend(); ++it) stack.emplace_back(it->get(), false);
  while (!stack.empty()) {
    auto [node, closing] = stack.back();
    stack.pop_back();
    if (closing) {
      out += "</" + node->tag + ">";
      continue;
    }
    if (!node->isElement()) {
      const bool raw = node->parent && (node->parent->is("script") || node->parent->is("style"));
      out += raw ? node->text : http::escapeHtml(node->text);
      continue;
    }
    out += "<" + node->tag;
    for (const auto& [name, value] : node->attributes) out += " " + name + "=\"" + http::escapeHtml(value) + "\"";
    out += ">";
    if (isVoidElement(node->tag)) continue;
    stack.emplace_back(node, true);
    for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) stack.emplace_back(it->get(), false);
  }
}

}  // namespace

// Takes the children out first, then hands each node's children to the pending list before that
// node is freed, so every node is destroyed with an empty children list and destruction never
// nests more than one level, however deep the tree.
Node::~Node() {
  // Frees deep subtrees without recursing once per level.
  std::vector<std::unique_ptr<Node>> pending = std::move(children);
  while (!pending.empty()) {
    auto node = std::move(pending.back());
    pending.pop_back();
    for (auto& child : node->children) pending.push_back(std::move(child));
    node->children.clear();
  }
}

// Returns the first attribute with this name; the pointer is valid only until the attribute list
// changes.
const std::string* Node::attribute(std::string_view name) const {
  for (const auto& [key, value] : attributes) {
    if (key == name) return &value;
  }
  return nullptr;
}

std::string Node::attr(std::string_view name) const {
  const auto* value = attribute(name);
  return value ? *value : std::string();
}

// Overwrites the first attribute with this name, or appends a new one at the end.
void Node::setAttribute(std::string_view name, std::string value) {
  for (auto& [key, current] : attributes) {
    if (key == name) {
      current = std::move(value);
      return;
    }
  }
  attributes.emplace_back(std::string(name), std::move(value));
}

// Removes every attribute with this name, duplicates included.
void Node::removeAttribute(std::string_view name) {
  std::erase_if(attributes, [&](const auto& a) { return a.first == name; });
}

// Sets the parent link; the returned pointer stays valid while the node remains owned by this
// tree.
Node* Node::append(std::unique_ptr<Node> child) {
  child->parent = this;
  children.push_back(std::move(child));
  return children.back().get();
}

// A node without a parent gives null; otherwise it leaves with its whole subtree.
std::unique_ptr<Node> Node::detach() {
  if (!parent) return nullptr;
  auto& siblings = parent->children;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  parent = nullptr;
  return self;
}

// Must only be called on a node that has a parent; other takes this node's slot, so sibling order
// is unchanged.
std::unique_ptr<Node> Node::replaceWith(std::unique_ptr<Node> other) {
  auto& siblings = parent->children;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
  other->parent = parent;
  std::unique_ptr<Node> self = std::move(*it);
  *it = std::move(other);
  self->parent = nullptr;
  return self;
}

// Also needs a parent. The children are spliced in order where this node was, after their parent
// pointers are redirected; the emptied node is freed when self goes out of scope, so neither this
// nor any pointer to the node may be used after the call.
void Node::unwrap() {
  Node* host = parent;
  auto& siblings = host->children;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
  std::unique_ptr<Node> self = std::move(*it);
  it = siblings.erase(it);
  for (auto& child : self->children) child->parent = host;
  siblings.insert(it, std::make_move_iterator(self->children.begin()), std::make_move_iterator(self->children.end()));
  self->children.clear();
}

std::unique_ptr<Node> makeElement(std::string tag) {
  auto node = std::make_unique<Node>();
  node->tag = std::move(tag);
  return node;
}

std::unique_ptr<Node> makeText(std::string text) {
  auto node = std::make_unique<Node>();
  node->kind = Node::Kind::Text;
  node->text = std::move(text);
  return node;
}

// convert copies text and attribute strings into std::string, so the returned tree holds no
// pointers into gumbo's output.
std::unique_ptr<Node> parseDocument(std::string_view html) {
  fetch::ParsedHtml parsed(html);
  auto document = makeElement("#document");
  convert(parsed.output->document, *document);
  return document;
}

// The document is parsed whole and the body's children are moved under a new div; anything outside
// body is discarded, and with no body the div is empty.
std::unique_ptr<Node> parseFragment(std::string_view html) {
  auto document = parseDocument(html);
  auto holder = makeElement("div");
  if (Node* body = firstByTag(*document, "body")) {
    for (auto& child : body->children) child->parent = holder.get();
    holder->children = std::move(body->children);
    body->children.clear();
  }
  return holder;
}

std::vector<Node*> elementsByTag(Node& root, std::string_view tag) {
  std::vector<Node*> found;
  walk(root, [&](Node& node) {
    if (node.is(tag)) found.push_back(&node);
    return true;
  });
  return found;
}

// Once a match is found, visit returns false for every later node, so nothing more is descended
// into, though siblings already on the stack are still popped.
Node* firstByTag(Node& root, std::string_view tag) {
  Node* found = nullptr;
  walk(root, [&](Node& node) {
    if (found) return false;
    if (node.is(tag)) found = &node;
    return !found;
  });
  return found;
}

// The contents of script, style, noscript and template are skipped: their element nodes are
// visited but stop descent. Example: a p holding " a  " and a b holding "b" gives "a b".
std::string textOf(const Node& node) {
  std::string out;
  walk(const_cast<Node&>(node), [&](Node& n) {
    if (!n.isElement()) appendCollapsed(out, n.text);
    return !(n.is("script") || n.is("style") || n.is("noscript") || n.is("template"));
  });
  while (!out.empty() && out.back() == ' ') out.pop_back();
  if (!out.empty() && out.front() == ' ') out.erase(0, 1);
  return out;
}

std::string collapseSpace(std::string_view text) {
  std::string out;
  appendCollapsed(out, text);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  if (!out.empty() && out.front() == ' ') out.erase(0, 1);
  return out;
}

// Elements serialise writes with no closing tag and no children.
bool isVoidElement(std::string_view tag) {
  static constexpr std::string_view kVoid[] = {"area",  "base", "br",   "col",    "embed", "hr",  "img",
                                               "input", "link", "meta", "source", "track", "wbr", "param"};
  return std::ranges::find(kVoid, tag) != std::end(kVoid);
}

std::string innerHtml(const Node& node) {
  std::string out;
  serialise(node, out, false);
  return out;
}

std::string outerHtml(const Node& node) {
  std::string out;
  serialise(node, out, true);
  return out;
}

}  // namespace vantu::parse
