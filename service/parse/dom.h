// A small mutable tree built from a gumbo parse: extraction moves, removes and
// rewrites nodes, which gumbo's own tree does not allow.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantu::parse {

struct Node {
  Node() = default;
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  enum class Kind { Element, Text };
  Kind kind = Kind::Element;
  std::string tag;   // lower case; empty for text
  std::string text;  // text nodes only
  std::vector<std::pair<std::string, std::string>> attributes;
  std::vector<std::unique_ptr<Node>> children;
  Node* parent = nullptr;

  [[nodiscard]] bool isElement() const { return kind == Kind::Element; }
  [[nodiscard]] bool is(std::string_view name) const { return kind == Kind::Element && tag == name; }
  [[nodiscard]] const std::string* attribute(std::string_view name) const;
  [[nodiscard]] std::string attr(std::string_view name) const;
  void setAttribute(std::string_view name, std::string value);
  void removeAttribute(std::string_view name);

  Node* append(std::unique_ptr<Node> child);
  // Detaches this node from its parent and hands it over.
  std::unique_ptr<Node> detach();
  // Puts `other` where this node was; returns this node, detached.
  std::unique_ptr<Node> replaceWith(std::unique_ptr<Node> other);
  // Replaces this node by its children.
  void unwrap();
};

[[nodiscard]] std::unique_ptr<Node> makeElement(std::string tag);
[[nodiscard]] std::unique_ptr<Node> makeText(std::string text);

// The whole document (an element named "#document" holding <html>).
[[nodiscard]] std::unique_ptr<Node> parseDocument(std::string_view html);
// A fragment's nodes, as children of a <div>.
[[nodiscard]] std::unique_ptr<Node> parseFragment(std::string_view html);

// Depth-first, document order; `visit` returning false skips the node's children.
template <class F>
void walk(Node& node, F&& visit) {
  std::vector<Node*> stack{&node};
  while (!stack.empty()) {
    Node* current = stack.back();
    stack.pop_back();
    if (!visit(*current)) continue;
    for (auto it = current->children.rbegin(); it != current->children.rend(); ++it) stack.push_back(it->get());
  }
}

// Elements named `tag` under `root`, in document order (collected first, so callers may change the tree).
[[nodiscard]] std::vector<Node*> elementsByTag(Node& root, std::string_view tag);
[[nodiscard]] Node* firstByTag(Node& root, std::string_view tag);

// Text of the subtree, whitespace collapsed to single spaces and trimmed.
[[nodiscard]] std::string textOf(const Node& node);
[[nodiscard]] std::string collapseSpace(std::string_view text);
[[nodiscard]] bool isVoidElement(std::string_view tag);
// Serialises the children of `node` as HTML.
[[nodiscard]] std::string innerHtml(const Node& node);
[[nodiscard]] std::string outerHtml(const Node& node);

}  // namespace vantu::parse
