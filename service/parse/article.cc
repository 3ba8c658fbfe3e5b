/*
 * Finds the main text of an HTML page by scoring its blocks. extractArticle reads metadata once.
 * It then calls grab up to four times with Flags that, in turn, stop stripping unlikely blocks,
 * stop weighting class/id hints and stop conditional cleaning. It keeps the first attempt with 500
 * characters, or else the longest. Each grab parses afresh and prepares the body. It scores
 * paragraphs into their ancestors through a Scores map keyed by node pointer, then picks the top
 * candidate, joins its fitting siblings into a new <div> and tidies that. pickTop scales the
 * shared Scores entries in place, and joinSiblings and cleanConditionally read the scaled values.
 */
#include "parse/article.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "http/html_escape.h"
#include "parse/address.h"
#include "parse/clean.h"
#include "parse/dom.h"
#include "parse/lazy_images.h"
#include "parse/metadata.h"
#include "text/ascii.h"

namespace vantu::parse {
namespace {

using namespace std::string_view_literals;

// Substrings of class and id values. Unlikely: page furniture, dropped before
// scoring unless the same value also reads as content.
constexpr std::array kUnlikely = {
    "ad-break"sv,     "agegate"sv,  "banner"sv,     "breadcrumb"sv, "combx"sv,      "comment"sv,  "community"sv,
    "consent"sv,      "cookie"sv,   "cover-wrap"sv, "disqus"sv,     "extra"sv,      "footer"sv,   "gdpr"sv,
    "header"sv,       "legends"sv,  "menu"sv,       "modal"sv,      "newsletter"sv, "outbrain"sv, "pager"sv,
    "pagination"sv,   "popup"sv,    "promo"sv,      "related"sv,    "remark"sv,     "replies"sv,  "rss"sv,
    "share"sv,        "shoutbox"sv, "sidebar"sv,    "skyscraper"sv, "social"sv,     "sponsor"sv,  "subscribe"sv,
    "supplemental"sv, "taboola"sv,  "toolbar"sv,    "trending"sv,   "recommend"sv};
// Any of these in the hints cancels a kUnlikely match, so a block with class "comment-content" is
// not dropped by its hints.
constexpr std::array kMaybe = {"and"sv,  "article"sv, "body"sv,  "column"sv, "content"sv,
                               "main"sv, "shadow"sv,  "story"sv, "entry"sv,  "post"sv};
// A match anywhere in a class or id value moves classWeight by 25 for this list or kPositive, once
// per attribute, however many entries match.
constexpr std::array kNegative = {
    "-ad-"sv,    "banner"sv,     "byline"sv,    "caption"sv,  "combx"sv,    "comment"sv, "com-"sv,
    "contact"sv, "foot"sv,       "footnote"sv,  "hidden"sv,   "masthead"sv, "media"sv,   "meta"sv,
    "nav"sv,     "outbrain"sv,   "promo"sv,     "related"sv,  "scroll"sv,   "share"sv,   "shoutbox"sv,
    "sidebar"sv, "skyscraper"sv, "sponsor"sv,   "shopping"sv, "social"sv,   "tags"sv,    "tool"sv,
    "widget"sv,  "newsletter"sv, "subscribe"sv, "author"sv,   "recirc"sv};
constexpr std::array kPositive = {"article"sv, "body"sv, "content"sv, "entry"sv, "hentry"sv, "h-entry"sv, "main"sv,
                                  "page"sv,    "post"sv, "text"sv,    "blog"sv,  "story"sv,  "prose"sv};
// With stripUnlikely set, these roles drop an element even when its hints read as content.
constexpr std::array kUnlikelyRoles = {"menu"sv,  "menubar"sv,     "complementary"sv, "navigation"sv,
                                       "alert"sv, "alertdialog"sv, "dialog"sv,        "search"sv};
// Tags whose text is scored as a paragraph.
constexpr std::array kScored = {"p"sv, "pre"sv, "td"sv, "section"sv, "h2"sv, "h3"sv, "h4"sv, "h5"sv, "h6"sv};
// Elements that make a <div> more than a paragraph.
constexpr std::array kDivBlocks = {
    "a"sv,  "blockquote"sv, "dl"sv,     "div"sv,     "img"sv,    "ol"sv,     "p"sv,      "pre"sv, "table"sv,
    "ul"sv, "section"sv,    "figure"sv, "article"sv, "header"sv, "footer"sv, "aside"sv,  "h1"sv,  "h2"sv,
    "h3"sv, "h4"sv,         "h5"sv,     "h6"sv,      "video"sv,  "iframe"sv, "picture"sv};
// Small blocks inside an article that carry its furniture rather than its text.
constexpr std::array kFurniture = {"byline"sv, "dateline"sv, "timestamp"sv,  "caption"sv,   "credit"sv,
                                   "share"sv,  "social"sv,   "newsletter"sv, "subscribe"sv, "related"sv,
                                   "promo"sv,  "author"sv,   "published"sv,  "updated"sv,   "signup"sv,
                                   "tags"sv,   "toolbar"sv,  "read-more"sv};
// Any of these inside a block with no text keeps the block from being dropped as empty.
constexpr std::array kMedia = {"img"sv, "picture"sv, "video"sv, "audio"sv, "iframe"sv, "embed"sv, "object"sv};

template <std::size_t N>
bool among(const std::array<std::string_view, N>& list, std::string_view value) {
  return std::ranges::find(list, value) != list.end();
}

template <std::size_t N>
bool containsAny(std::string_view text, const std::array<std::string_view, N>& needles) {
  return std::ranges::any_of(needles, [&](std::string_view n) { return text.find(n) != std::string_view::npos; });
}

// Class and id are joined with a space and lower-cased, so one substring test covers both
// attributes.
std::string hintsOf(const Node& node) { return ascii::lower(node.attr("class") + " " + node.attr("id")); }

// Characters (code points), not bytes: CJK text must weigh as much as Latin text of the same length.
std::size_t charCount(std::string_view text) {
  // Every byte that is not a UTF-8 continuation byte (10xxxxxx) is counted, so a two-byte "é"
  // counts as one.
  return static_cast<std::size_t>(
      std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

int commaCount(std::string_view text) {
  int count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ',') ++count;
    // "，" and "、" in UTF-8
    else if (text.compare(i, 3, "\xEF\xBC\x8C") == 0 || text.compare(i, 3, "\xE3\x80\x81") == 0)
      ++count;
  }
  return count;
}

// Sets which heuristics a grab attempt uses; extractArticle turns them off one at a time, starting
// with the first.
struct Flags {
  bool stripUnlikely = true;
  bool weightClasses = true;
  bool cleanConditionally = true;
};

// Class and id are tested separately, so the total runs from -50 to +50. A class of "post sidebar"
// alone scores 0, because it matches both lists.
int classWeight(const Node& node, const Flags& flags) {
  if (!flags.weightClasses) return 0;
  int weight = 0;
  for (const char* key : {"class", "id"}) {
    const std::string value = ascii::lower(node.attr(key));
    if (value.empty()) continue;
    if (containsAny(value, kNegative)) weight -= 25;
    if (containsAny(value, kPositive)) weight += 25;
  }
  return weight;
}

// Gives the share of the node's characters that sit in links. For 100 characters holding a
// 40-character link, the result is 0.4, or 0.12 if that link's href starts with '#'.
double linkDensity(const Node& node) {
  const std::size_t total = charCount(textOf(node));
  if (total == 0) return 0;
  double links = 0;
  walk(const_cast<Node&>(node), [&](Node& n) {
    if (!n.is("a")) return true;
    const std::string href = n.attr("href");
    // In-page links (footnotes, tables of contents) weigh less than links away.
    links += static_cast<double>(charCount(textOf(n))) * (href.starts_with('#') ? 0.3 : 1.0);
    return false;
  });
  return links / static_cast<double>(total);
}

// A node is hidden by the attribute, by aria-hidden (images and figures excepted) or by inline
// style. Spaces are removed first, so "display: none" matches too.
bool isHidden(const Node& node) {
  if (node.attribute("hidden")) return true;
  if (node.attr("aria-hidden") == "true" && !node.is("img") && !node.is("figure")) return true;
  std::string style = ascii::lower(node.attr("style"));
  std::erase(style, ' ');
  return style.find("display:none") != std::string::npos || style.find("visibility:hidden") != std::string::npos;
}

bool hasMedia(Node& node) {
  bool found = false;
  walk(node, [&](Node& n) {
    if (found) return false;
    if (among(kMedia, n.tag)) found = true;
    return !found;
  });
  return found;
}

// Only maxDepth ancestors are checked (8 by default), so a distant enclosing tag does not count.
bool hasAncestor(const Node& node, std::string_view tag, int maxDepth = 8) {
  int depth = 0;
  for (const Node* p = node.parent; p && depth < maxDepth; p = p->parent, ++depth) {
    if (p->is(tag)) return true;
  }
  return false;
}

// The node itself is excluded, so a <div> counts as holding blocks only when a descendant is in
// kDivBlocks.
bool hasDescendantBlock(Node& node) {
  bool found = false;
  walk(node, [&](Node& n) {
    if (found) return false;
    if (&n != &node && among(kDivBlocks, n.tag)) found = true;
    return !found;
  });
  return found;
}

// Text nodes and inline elements count as phrasing. Images, iframes, videos, pictures and tables
// end a run whatever isBlockElement says.
bool isPhrasing(const Node& node) {
  if (!node.isElement()) return true;
  return !isBlockElement(node.tag) && !node.is("img") && !node.is("iframe") && !node.is("video") &&
         !node.is("picture") && !node.is("table");
}

// Runs of text and inline elements directly in a block-holding <div> become
// paragraphs of their own, so they are scored like any other paragraph.
void wrapInlineRuns(Node& div) {
  // Children move into result, each run inside a new <p>, and are then appended back in order. A
  // <br> ends a run and stays as a child of its own.
  std::vector<std::unique_ptr<Node>> result;
  std::unique_ptr<Node> run;
  auto flush = [&] {
    // A run with no text is dropped together with its nodes, for example a lone empty <span>.
    if (run && !textOf(*run).empty()) result.push_back(std::move(run));
    run.reset();
  };
  for (auto& child : div.children) {
    if (isPhrasing(*child) && !child->is("br")) {
      if (!run) run = makeElement("p");
      run->append(std::move(child));
    } else {
      flush();
      result.push_back(std::move(child));
    }
  }
  flush();
  // Every child was moved out above, so the vector holds only null pointers and is cleared before
  // refilling.
  div.children.clear();
  for (auto& node : result) div.append(std::move(node));
}

// Removes furniture, turns paragraph-like <div>s into <p>s and returns the
// elements to score, in document order.
std::vector<Node*> prepareForScoring(Node& body, const Flags& flags, std::vector<std::unique_ptr<Node>>& removed) {
  std::vector<Node*> toScore;
  // Children are pushed in reverse, so elements are visited depth-first in document order.
  // Children are pushed only after their parent is judged, so a dropped node's subtree is skipped,
  // and the <p>s made by wrapInlineRuns are visited and scored.
  std::vector<Node*> stack{&body};
  while (!stack.empty()) {
    Node* node = stack.back();
    stack.pop_back();
    if (node != &body && node->isElement()) {
      const std::string hints = hintsOf(*node);
      const std::string role = ascii::lower(node->attr("role"));
      bool drop = isHidden(*node);
      if (!drop && flags.stripUnlikely) {
        // These tags are never dropped by class or id hints, but a listed role, or being nav,
        // aside or footer, still removes them.
        const bool protectedTag = node->is("article") || node->is("main") || node->is("a") || node->is("body");
        drop = (!protectedTag && containsAny(hints, kUnlikely) && !containsAny(hints, kMaybe) &&
                !hasAncestor(*node, "table") && !hasAncestor(*node, "code")) ||
               among(kUnlikelyRoles, role) || node->is("nav") || node->is("aside") || node->is("footer");
      }
      const bool heading =
          node->tag.size() == 2 && node->tag[0] == 'h' && std::isdigit(static_cast<unsigned char>(node->tag[1]));
      if (!drop && (node->is("div") || node->is("section") || node->is("header") || heading)) {
        // Structural blocks and headings with neither text nor media are empty shells.
        drop = textOf(*node).empty() && !hasMedia(*node);
      }
      if (drop) {
        // Each detached subtree is owned by removed, which lives until grab returns.
        removed.push_back(node->detach());
        continue;
      }
      if (node->is("div")) {
        // A <div> without block descendants reads as one paragraph and is renamed. Otherwise its
        // loose inline runs become <p>s.
        if (!hasDescendantBlock(*node))
          node->tag = "p";
        else
          wrapInlineRuns(*node);
      }
      if (among(kScored, node->tag)) toScore.push_back(node);
    }
    for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) {
      if ((*it)->isElement()) stack.push_back(it->get());
    }
  }
  return toScore;
}

double initialScore(const Node& node, const Flags& flags) {
  double score = 0;
  const std::string& tag = node.tag;
  if (tag == "div" || tag == "article" || tag == "main")
    score = 5;
  else if (tag == "pre" || tag == "td" || tag == "blockquote")
    score = 3;
  else if (tag == "address" || tag == "ol" || tag == "ul" || tag == "dl" || tag == "dd" || tag == "dt" || tag == "li" ||
           tag == "form")
    score = -3;
  else if (tag == "h1" || tag == "h2" || tag == "h3" || tag == "h4" || tag == "h5" || tag == "h6" || tag == "th")
    score = -5;
  return score + classWeight(node, flags);
}

using Scores = std::unordered_map<Node*, double>;

void scoreParagraphs(const std::vector<Node*>& paragraphs, const Flags& flags, Scores& scores) {
  for (Node* paragraph : paragraphs) {
    // A paragraph without a parent has no ancestor to credit.
    if (!paragraph->parent) continue;
    const std::string text = textOf(*paragraph);
    const std::size_t length = charCount(text);
    if (length < 25) continue;
    // For example, 250 characters with 4 commas score 1 + 4 + floor(2.5) = 7; length adds at most
    // 3.
    const double score = 1.0 + commaCount(text) + std::min<double>(std::floor(length / 100.0), 3.0);
    int level = 0;
    // Up to five ancestors share the score, divided by 1, 2, 6, 9 and 12 by level. A paragraph
    // score of 12 gives 12, 6, 2, 1.33 and 1.
    for (Node* ancestor = paragraph->parent; ancestor && level < 5; ancestor = ancestor->parent, ++level) {
      // The climb stops at the document or <html>, so only nodes below <html> collect scores.
      if (!ancestor->isElement() || ancestor->tag == "#document" || ancestor->is("html")) break;
      auto [it, added] = scores.try_emplace(ancestor, 0.0);
      // A node's base score from its tag and class weight is added only on its first credit.
      if (added) it->second = initialScore(*ancestor, flags);
      const double divider = level == 0 ? 1.0 : level == 1 ? 2.0 : level * 3.0;
      it->second += score / divider;
    }
  }
}

bool contains(const Node& ancestor, const Node* node) {
  for (; node; node = node->parent) {
    if (node == &ancestor) return true;
  }
  return false;
}

Node* pickTop(Node& body, Scores& scores) {
  std::vector<std::pair<double, Node*>> ranked;
  for (auto& [node, score] : scores) {
    // Scores are scaled in place, so joinSiblings and cleanConditionally later see the
    // link-density-adjusted values.
    score *= 1.0 - linkDensity(*node);
    ranked.emplace_back(score, node);
  }
  std::ranges::sort(ranked, [](const auto& a, const auto& b) { return a.first > b.first; });
  // With no candidates, or with the body itself on top, the whole body becomes the article.
  if (ranked.empty() || ranked.front().second == &body) return &body;
  Node* top = ranked.front().second;
  const double topScore = ranked.front().first;
  // Several near-equal candidates under one ancestor: the article is that ancestor.
  std::vector<Node*> alternatives;
  // Among the next four candidates, those within 75% of the top score are alternatives. With three
  // or more, the nearest ancestor of top that holds three of them becomes the top.
  for (std::size_t i = 1; i < ranked.size() && i < 5; ++i) {
    if (topScore > 0 && ranked[i].first / topScore >= 0.75) alternatives.push_back(ranked[i].second);
  }
  if (alternatives.size() >= 3) {
    for (Node* ancestor = top->parent; ancestor && ancestor != &body; ancestor = ancestor->parent) {
      const auto inside = std::ranges::count_if(alternatives, [&](Node* n) { return contains(*ancestor, n); });
      if (inside >= 3) {
        top = ancestor;
        break;
      }
    }
  }
  // A lone child says nothing about its siblings; its parent does.
  while (top->parent && top->parent != &body && top->parent->isElement()) {
    // A non-element child counts only when collapseSpace leaves text, so spacing between tags does
    // not stop the climb.
    const auto elements = std::ranges::count_if(
        top->parent->children, [](const auto& c) { return c->isElement() || !collapseSpace(c->text).empty(); });
    if (elements != 1) break;
    top = top->parent;
  }
  return top;
}

// Text reads as prose when it contains ". " or ends with a period in either tested form.
bool endsLikeSentence(std::string_view text) {
  return text.find(". ") != std::string_view::npos || text.ends_with('.') || text.ends_with("\xE3\x80\x82");
}

// The top candidate and the siblings that belong with it, moved into a new <div>.
std::unique_ptr<Node> joinSiblings(Node& top, Scores& scores) {
  auto article = makeElement("div");
  // This is the top's score after pickTop's scaling, or 0 when it has no entry.
  const double topScore = scores.contains(&top) ? scores[&top] : 0.0;
  if (!top.parent) {
    return article;
  }
  // A scored sibling joins when it reaches max(10, a fifth of the top score). With a top of 80,
  // the bar is 16, and a sibling sharing top's class gets 16 extra.
  const double threshold = std::max(10.0, topScore * 0.2);
  const std::string topClass = top.attr("class");
  std::vector<Node*> siblings;
  // Siblings are copied first, because detaching alters the parent's child list.
  for (auto& child : top.parent->children) siblings.push_back(child.get());
  for (Node* sibling : siblings) {
    bool join = sibling == &top;
    if (!join && sibling->isElement()) {
      double bonus = (!topClass.empty() && sibling->attr("class") == topClass) ? topScore * 0.2 : 0.0;
      if (auto it = scores.find(sibling); it != scores.end() && it->second + bonus >= threshold) {
        join = true;
      } else if (sibling->is("p")) {
        const std::string text = textOf(*sibling);
        const std::size_t length = charCount(text);
        const double density = linkDensity(*sibling);
        join =
            (length > 80 && density < 0.25) || (length > 0 && length <= 80 && density == 0 && endsLikeSentence(text));
      }
    }
    // Siblings move in page order. Text nodes between them are never elements, so they stay
    // behind.
    if (join) article->append(sibling->detach());
  }
  return article;
}

struct Counts {
  int paragraphs = 0, images = 0, listItems = 0, inputs = 0, embeds = 0;
};

// The walk includes the node itself, so a <ul> counted as a block also counts its own items.
Counts countInside(Node& node) {
  Counts counts;
  walk(node, [&](Node& n) {
    if (n.is("p"))
      ++counts.paragraphs;
    else if (n.is("img"))
      ++counts.images;
    else if (n.is("li"))
      ++counts.listItems;
    else if (n.is("input") || n.is("select") || n.is("textarea") || n.is("button"))
      ++counts.inputs;
    else if (n.is("iframe") || n.is("embed") || n.is("object") || n.is("video"))
      ++counts.embeds;
    return true;
  });
  return counts;
}

// Presentation tables are layout. A caption, th or thead, or ten or more cells, marks a data
// table, which conditional cleaning keeps.
bool isDataTable(Node& table) {
  if (table.attr("role") == "presentation") return false;
  if (firstByTag(table, "caption") || firstByTag(table, "th") || firstByTag(table, "thead")) return true;
  return elementsByTag(table, "td").size() >= 10;
}

// Removes blocks inside the article that read like furniture: more links than
// text, more list items or images than paragraphs, form controls, bare embeds.
void cleanConditionally(Node& article, const Flags& flags, const Scores& scores, std::string_view tag) {
  auto blocks = elementsByTag(article, tag);
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
    Node& node = **it;
    // A block detached earlier in this loop has no parent and is skipped.
    if (!node.parent) continue;
    if (tag == "table" && isDataTable(node)) continue;
    if (hasAncestor(node, "pre") || hasAncestor(node, "code")) continue;
    const int weight = classWeight(node, flags);
    const double score = scores.contains(&node) ? scores.at(&node) : 0.0;
    // A negative sum of class weight and score removes the block before any counting. With
    // weighting off, the weight is 0 and only the score decides.
    if (weight + score < 0) {
      node.detach();
      continue;
    }
    const std::string text = textOf(node);
    // Ten or more commas mark prose, which is kept whatever the counts say.
    if (commaCount(text) >= 10) continue;
    const Counts counts = countInside(node);
    const std::size_t length = charCount(text);
    const double density = linkDensity(node);
    const bool list = tag == "ul" || tag == "ol";
    const bool figure = hasAncestor(node, "figure", 3) || firstByTag(node, "figure") != nullptr;
    // Any one rule removes the block: more than one image with fewer than half as many paragraphs
    // and no figure; over 100 more list items than paragraphs; more form controls than a third of
    // the paragraphs (integer division, so one control with two paragraphs suffices); short text
    // with no embeds; links over 0.2 of the text (0.35 in lists, 0.5 at weight 25 or more); or
    // embeds with little text.
    bool remove =
        (counts.images > 1 && counts.paragraphs * 2 < counts.images && !figure) ||
        (!list && counts.listItems - 100 > counts.paragraphs) || (counts.inputs > counts.paragraphs / 3 + 0) ||
        (!list && length < 25 && (counts.images == 0 || counts.images > 2) && counts.embeds == 0 && !figure) ||
        (weight < 25 && density > 0.2 + (list ? 0.15 : 0.0)) || (weight >= 25 && density > 0.5) ||
        ((counts.embeds == 1 && length < 75) || counts.embeds > 1);
    // This overrides every rule above, so a block with one embed and short text is kept whenever
    // it holds an iframe.
    if (counts.embeds == 1 && length < 75 && firstByTag(node, "iframe"))
      remove = false;  // a lone video keeps its block
    if (remove) node.detach();
  }
}

// Similar enough that a heading repeats the title.
bool sameText(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  const std::string x = ascii::lower(a), y = ascii::lower(b);
  // Apart from an exact match ignoring ASCII case, containment counts only when the heading text
  // is over 15 bytes, so a heading "News" never matches a longer title.
  return x == y || (x.size() > 15 && (y.find(x) != std::string::npos || x.find(y) != std::string::npos));
}

void removeFurniture(Node& article) {
  std::vector<Node*> found;
  walk(article, [&](Node& node) {
    if (&node == &article || !node.isElement()) return true;
    // Furniture hints act only under 250 characters, so a long block whose class mentions "author"
    // stays.
    if (node.is("figcaption") || (containsAny(hintsOf(node), kFurniture) && charCount(textOf(node)) < 250)) {
      found.push_back(&node);
      return false;
    }
    return true;
  });
  // Detaching waits until the walk is over, so the tree is not changed while it is walked.
  for (Node* node : found) node->detach();
}

void tidyArticle(Node& article, const Flags& flags, const Scores& scores, const std::string& title) {
  // Furniture removal follows stripUnlikely, so every retry keeps bylines and captions.
  if (flags.stripUnlikely) removeFurniture(article);
  // Title repeats are dropped before the remaining h1s become h2s, so readerPage's own h1 title is
  // not doubled.
  for (const char* tag : {"h1", "h2"}) {
    for (Node* heading : elementsByTag(article, tag)) {
      if (sameText(textOf(*heading), title)) heading->detach();
    }
  }
  for (Node* heading : elementsByTag(article, "h1")) heading->tag = "h2";
  if (flags.cleanConditionally) {
    // Each tag is cleaned over the article as the previous tags left it.
    for (const char* tag : {"form", "fieldset", "table", "ul", "ol", "div", "section", "header", "aside"}) {
      cleanConditionally(article, flags, scores, tag);
    }
  }
  for (const char* tag : {"h2", "h3", "h4", "h5", "h6"}) {
    for (Node* heading : elementsByTag(article, tag)) {
      // Headings with a negative class weight, or with over a third of their text in links, are
      // dropped.
      if (classWeight(*heading, flags) < 0 || linkDensity(*heading) > 0.33) heading->detach();
    }
  }
  for (Node* paragraph : elementsByTag(article, "p")) {
    if (textOf(*paragraph).empty() && !hasMedia(*paragraph)) paragraph->detach();
  }
}

struct Attempt {
  std::unique_ptr<Node> article;
  // Holds the character count of the tidied article text, used to compare attempts.
  std::size_t length = 0;
};

Attempt grab(std::string_view html, const std::string& url, const Flags& flags, const std::string& title) {
  // Each attempt parses anew, because preparation and joining move and drop nodes of the tree.
  auto document = parseDocument(html);
  resolveLazyImages(*document, url);
  Node* body = firstByTag(*document, "body");
  if (!body) return {};
  std::vector<std::unique_ptr<Node>> removed;
  const auto paragraphs = prepareForScoring(*body, flags, removed);
  Scores scores;
  scoreParagraphs(paragraphs, flags, scores);
  Node* top = pickTop(*body, scores);
  std::unique_ptr<Node> article;
  // When the body wins, its children move into a fresh <div>, so the article is always a detached
  // tree.
  if (top == body) {
    article = makeElement("div");
    while (!body->children.empty()) article->append(body->children.front()->detach());
  } else {
    article = joinSiblings(*top, scores);
  }
  tidyArticle(*article, flags, scores, title);
  Attempt attempt;
  attempt.length = charCount(textOf(*article));
  attempt.article = std::move(article);
  return attempt;
}

}  // namespace

std::optional<Article> extractArticle(std::string_view html, const std::string& pageUrl,
                                      const ExtractOptions& options) {
  Article result;
  std::string url = pageUrl;
  {
    auto document = parseDocument(html);
    // A <base href> changes the address used for lazy images, metadata and cleaning.
    if (Node* base = firstByTag(*document, "base")) url = baseAddress(pageUrl, base->attr("href"));
    const Metadata meta = readMetadata(*document, url);
    result.title = meta.title;
    result.byline = meta.byline;
    result.excerpt = meta.excerpt;
    result.siteName = meta.siteName;
    result.leadImage = meta.leadImage;
    result.lang = meta.lang;
    result.published = meta.published;
  }
  // Each retry trusts the page's hints less, until enough text is found.
  constexpr std::size_t kEnoughChars = 500;
  const Flags attempts[] = {{true, true, true}, {false, true, true}, {false, false, true}, {false, false, false}};
  Attempt best;
  for (const Flags& flags : attempts) {
    Attempt attempt = grab(html, url, flags, result.title);
    if (attempt.length >= kEnoughChars) {
      best = std::move(attempt);
      break;
    }
    // Otherwise the longest attempt so far is kept; on a tie, the earlier one stays.
    if (!best.article || attempt.length > best.length) best = std::move(attempt);
  }
  if (!best.article) return std::nullopt;
  cleanFragment(*best.article, url);
  result.text = plainText(*best.article);
  const std::size_t length = charCount(result.text);
  // Empty text always fails. Text under kMinArticleChars (140) fails unless options.force is set.
  if (length == 0 || (length < kMinArticleChars && !options.force)) return std::nullopt;
  result.html = innerHtml(*best.article);
  if (result.excerpt.empty()) {
    // Without a metadata excerpt, the first line of the text serves.
    const auto lineEnd = result.text.find('\n');
    result.excerpt = result.text.substr(0, lineEnd);
    if (charCount(result.excerpt) > 300) {
      // cut advances a byte at a time and counts each non-continuation byte after the first. The
      // loop stops at the start of the 301st character, so resize keeps exactly 300 whole
      // characters.
      std::size_t cut = 0, chars = 0;
      while (cut < result.excerpt.size() && chars < 300) {
        ++cut;
        if ((static_cast<unsigned char>(result.excerpt[cut]) & 0xC0) != 0x80) ++chars;
      }
      result.excerpt.resize(cut);
    }
  }
  return result;
}

std::string readerPage(const Article& article, const std::string& url) {
  using http::escapeHtml;
  // A part counts as blank when it holds only spaces, tabs and line breaks.
  const auto blank = [](const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; };
  const std::string host = hostOf(url);
  std::string page;
  page.reserve(article.html.size() + 512);
  if (!blank(article.title)) page += "<h1 class=\"reader-title\">" + escapeHtml(article.title) + "</h1>";
  std::string metadata;
  for (const std::string& part :
       {blank(article.siteName) ? host : article.siteName, article.byline, article.published}) {
    if (!blank(part)) metadata += "<span>" + escapeHtml(part) + "</span>";
  }
  if (!metadata.empty()) page += "<div class=\"reader-metadata\">" + metadata + "</div>";
  // article.html goes in unescaped, while the other parts are escaped.
  page += "<div class=\"reader-content\">" + article.html + "</div>";
  // No footer link is added when hostOf finds no host.
  if (!host.empty()) {
    page += "<div class=\"reader-footer\"><a href=\"" + escapeHtml(url) + "\">" + escapeHtml(host) + "</a></div>";
  }
  return page;
}

}  // namespace vantu::parse
