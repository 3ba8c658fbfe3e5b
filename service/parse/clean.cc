/*
 * Reduces an extracted article fragment to an allow-list of elements and attributes, and renders a
 * tree as plain text. cleanFragment walks the tree with an explicit stack and settles each element
 * child in one of three ways. It removes it with its subtree (kDropped tags, frames not from
 * kVideoHosts, a source outside video or audio). It unwraps it so its children are examined in its
 * place. Or it keeps it after cleanAttributes has rewritten its attributes. Address attributes are
 * resolved against the page url before their scheme is checked, so kept values are absolute.
 * plainText collapses whitespace and breaks lines around the tags in kBlocks.
 */
#include "parse/clean.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "parse/address.h"

namespace vantu::parse {
namespace {

using namespace std::string_view_literals;

// Elements allowed to remain; any other element not in kDropped is unwrapped, so its content
// survives without it.
constexpr std::array kKept = {
    "a"sv,      "abbr"sv,       "audio"sv,   "b"sv,   "blockquote"sv, "br"sv,      "caption"sv, "cite"sv,   "code"sv,
    "col"sv,    "colgroup"sv,   "dd"sv,      "del"sv, "details"sv,    "dfn"sv,     "div"sv,     "dl"sv,     "dt"sv,
    "em"sv,     "figcaption"sv, "figure"sv,  "h1"sv,  "h2"sv,         "h3"sv,      "h4"sv,      "h5"sv,     "h6"sv,
    "hr"sv,     "i"sv,          "iframe"sv,  "img"sv, "ins"sv,        "kbd"sv,     "li"sv,      "mark"sv,   "ol"sv,
    "p"sv,      "pre"sv,        "q"sv,       "s"sv,   "samp"sv,       "section"sv, "small"sv,   "source"sv, "span"sv,
    "strong"sv, "sub"sv,        "summary"sv, "sup"sv, "table"sv,      "tbody"sv,   "td"sv,      "tfoot"sv,  "th"sv,
    "thead"sv,  "time"sv,       "tr"sv,      "u"sv,   "ul"sv,         "var"sv,     "video"sv,   "wbr"sv};

// Dropped with everything inside them.
constexpr std::array kDropped = {
    "script"sv, "style"sv,  "noscript"sv, "template"sv, "form"sv,  "input"sv,    "button"sv, "select"sv, "textarea"sv,
    "option"sv, "object"sv, "embed"sv,    "applet"sv,   "frame"sv, "frameset"sv, "svg"sv,    "math"sv,   "canvas"sv,
    "link"sv,   "meta"sv,   "base"sv,     "title"sv,    "head"sv,  "dialog"sv,   "portal"sv, "param"sv};

// Hosts whose players may stay in an article as frames.
constexpr std::array kVideoHosts = {"www.youtube.com"sv,  "youtube.com"sv,         "www.youtube-nocookie.com"sv,
                                    "player.vimeo.com"sv, "player.bilibili.com"sv, "www.dailymotion.com"sv,
                                    "v.qq.com"sv,         "player.youku.com"sv,    "embed.ted.com"sv};

// Tags that plainText puts on their own lines and that isBlockElement reports; it also names tags
// such as article, nav and footer that kKept lacks, which matters only for trees that still
// contain them.
constexpr std::array kBlocks = {
    "address"sv, "article"sv, "aside"sv,      "blockquote"sv, "caption"sv, "dd"sv,    "details"sv, "div"sv,
    "dl"sv,      "dt"sv,      "figcaption"sv, "figure"sv,     "footer"sv,  "h1"sv,    "h2"sv,      "h3"sv,
    "h4"sv,      "h5"sv,      "h6"sv,         "header"sv,     "hr"sv,      "li"sv,    "main"sv,    "nav"sv,
    "ol"sv,      "p"sv,       "pre"sv,        "section"sv,    "summary"sv, "table"sv, "tbody"sv,   "td"sv,
    "tfoot"sv,   "th"sv,      "thead"sv,      "tr"sv,         "ul"sv};

// Linear search over a short, unsorted list.
template <std::size_t N>
bool among(const std::array<std::string_view, N>& list, std::string_view value) {
  return std::ranges::find(list, value) != list.end();
}

// Per-tag allow-list: title, lang and dir are kept on every element, the others only on the tags
// listed; e.g. href survives on a but not on span, and every attribute of a kept tag not listed
// here is dropped.
bool keptAttribute(std::string_view tag, std::string_view name) {
  if (name == "title" || name == "lang" || name == "dir") return true;
  if (tag == "a") return name == "href";
  if (tag == "img") return name == "src" || name == "alt" || name == "width" || name == "height";
  if (tag == "td" || tag == "th") return name == "colspan" || name == "rowspan";
  if (tag == "col" || tag == "colgroup") return name == "span";
  if (tag == "ol") return name == "start" || name == "type" || name == "reversed";
  if (tag == "li") return name == "value";
  if (tag == "time") return name == "datetime";
  if (tag == "blockquote" || tag == "q" || tag == "del" || tag == "ins") return name == "cite";
  if (tag == "video" || tag == "audio") return name == "src" || name == "poster" || name == "controls";
  if (tag == "source") return name == "src" || name == "type";
  if (tag == "iframe") return name == "src" || name == "width" || name == "height" || name == "allowfullscreen";
  return false;
}

// Attributes holding addresses, which cleanAttributes resolves against the page url and
// scheme-checks before keeping.
bool isAddressAttribute(std::string_view name) {
  return name == "href" || name == "src" || name == "poster" || name == "cite";
}

// Only https frames whose exact host is in kVideoHosts qualify; an http address or an unlisted
// subdomain such as m.youtube.com does not match.
bool isVideoFrame(const Node& frame, const std::string& url) {
  const std::string src = absoluteUrl(url, frame.attr("src"));
  return src.starts_with("https://") && among(kVideoHosts, hostOf(src));
}

// Cleans one element's attributes; false when the element cannot stay.
bool cleanAttributes(Node& element, const std::string& url) {
  // Built as a new list rather than erased in place; names and values are moved out of the old
  // list, which is overwritten at the end.
  std::vector<std::pair<std::string, std::string>> kept;
  for (auto& [name, value] : element.attributes) {
    if (!keptAttribute(element.tag, name)) continue;
    if (isAddressAttribute(name)) {
      std::string address = absoluteUrl(url, value);
      // Image sources and posters also accept inline data:image/ addresses; every other address
      // must pass isSafeLink.
      const bool image = element.is("img") || name == "poster";
      const bool safe = image ? (address.starts_with("http://") || address.starts_with("https://") ||
                                 address.starts_with("data:image/"))
                              : isSafeLink(address);
      if (!safe) continue;
      // The stored value is the resolved, absolute form rather than what the page wrote.
      value = std::move(address);
    }
    kept.emplace_back(std::move(name), std::move(value));
  }
  element.attributes = std::move(kept);
  // An img whose src was missing or rejected makes the caller remove it rather than keep an image
  // with no source.
  if (element.is("img")) return element.attribute("src") != nullptr;
  return true;
}

}  // namespace

bool isBlockElement(std::string_view tag) { return among(kBlocks, tag); }

// Each element is decided before its children, and only kept ones are queued, so a dropped subtree
// is never walked.
void cleanFragment(Node& root, const std::string& url) {
  std::vector<Node*> pending{&root};
  while (!pending.empty()) {
    Node* parent = pending.back();
    pending.pop_back();
    // i advances only when the child at i stays; an erase or unwrap leaves a different node at i,
    // which the loop examines next.
    for (std::size_t i = 0; i < parent->children.size();) {
      Node& child = *parent->children[i];
      if (!child.isElement()) {
        ++i;
        continue;
      }
      const bool frameKept = child.is("iframe") && isVideoFrame(child, url);
      // A source inside picture counts as stray: picture is not in kKept, so it is unwrapped first
      // and its source children move up to a parent that is neither video nor audio.
      const bool strayMediaSource = child.is("source") && !parent->is("video") && !parent->is("audio");
      if (among(kDropped, child.tag) || (child.is("iframe") && !frameKept) || strayMediaSource) {
        parent->children.erase(parent->children.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      // Unknown tags such as picture or article are unwrapped rather than dropped, so their text
      // stays in the article.
      if (!among(kKept, child.tag)) {
        child.unwrap();  // its children take its place and are looked at next
        continue;
      }
      if (!cleanAttributes(child, url)) {
        parent->children.erase(parent->children.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      // A kept frame loses its fallback content; other kept elements are queued so their own
      // children are cleaned later.
      if (frameKept)
        child.children.clear();
      else
        pending.push_back(&child);
      ++i;
    }
  }
}

// Walks in document order with (node, closing) entries: a block element is pushed again as a
// closing entry beneath its children, so a line break falls both before and after its content.
// Example: <p>a</p><p>b</p> gives "a", a break when the first p closes, nothing more when the
// second opens, then "b" and a final break that the closing trim removes, leaving "a\nb".
std::string plainText(const Node& root) {
  std::string out;
  // Ends the current line: trailing spaces are trimmed and at most one newline is added, so nested
  // blocks never stack blank lines.
  auto breakLine = [&out] {
    while (!out.empty() && out.back() == ' ') out.pop_back();
    if (!out.empty() && out.back() != '\n') out += '\n';
  };
  std::vector<std::pair<const Node*, bool>> stack;
  for (auto it = root.children.rbegin(); it != root.children.rend(); ++it) stack.emplace_back(it->get(), false);
  while (!stack.empty()) {
    auto [node, closing] = stack.back();
    stack.pop_back();
    if (!node->isElement()) {
      for (char c : node->text) {
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f') {
          // A whitespace run becomes one space, and none is written at the very start or right
          // after a line break.
          if (!out.empty() && out.back() != ' ' && out.back() != '\n') out += ' ';
        } else {
          out += c;
        }
      }
      continue;
    }
    const bool block = isBlockElement(node->tag);
    if (node->is("br")) {
      breakLine();
      continue;
    }
    if (node->is("td") || node->is("th")) {
      if (!out.empty() && out.back() != ' ' && out.back() != '\n') out += ' ';
    }
    if (block) breakLine();
    // A closing entry only produces its line break.
    if (closing) continue;
    if (block) stack.emplace_back(node, true);
    for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) stack.emplace_back(it->get(), false);
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '\n')) out.pop_back();
  return out;
}

}  // namespace vantu::parse
