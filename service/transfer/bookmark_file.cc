#include "transfer/bookmark_file.h"

#include <charconv>
#include <ctime>

#include <gumbo.h>

#include "fetch/parsed_html.h"

#include "transfer/html_escape.h"

namespace vantu::transfer {
namespace {

// Deeper nesting is flattened into the deepest folder kept; it also bounds the
// recursion on hostile files.
constexpr int kMaxElementDepth = 400;

const GumboVector& childrenOf(const GumboNode* node) {
  return node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
}

void collectText(const GumboNode* node, std::string& out, int depth) {
  if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_CDATA || node->type == GUMBO_NODE_WHITESPACE) {
    for (const char* c = node->v.text.text; *c; ++c) {
      const bool space = *c == ' ' || *c == '\n' || *c == '\t' || *c == '\r' || *c == '\f';
      if (!space) {
        out += *c;
      } else if (!out.empty() && out.back() != ' ') {
        out += ' ';
      }
    }
    return;
  }
  if (node->type != GUMBO_NODE_ELEMENT || depth > kMaxElementDepth) return;
  const GumboVector& children = childrenOf(node);
  for (unsigned i = 0; i < children.length; ++i) {
    collectText(static_cast<const GumboNode*>(children.data[i]), out, depth + 1);
  }
}

std::string textOf(const GumboNode* node) {
  std::string text;
  collectText(node, text, 0);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

std::string attribute(const GumboNode* node, const char* name) {
  const GumboAttribute* attr = gumbo_get_attribute(&node->v.element.attributes, name);
  return attr ? std::string(attr->value) : std::string();
}

// ADD_DATE is seconds since the epoch; implausible values are ignored.
std::optional<std::int64_t> addDate(const GumboNode* node) {
  const std::string text = attribute(node, "add_date");
  std::int64_t seconds = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if (seconds <= 0 || seconds > static_cast<std::int64_t>(std::time(nullptr)) + 86400) return std::nullopt;
  return seconds * 1000;
}

std::vector<std::string> tagsOf(const GumboNode* node) {
  std::vector<std::string> tags;
  const std::string text = attribute(node, "tags");
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    std::string tag = text.substr(start, end - start);
    tag.erase(0, tag.find_first_not_of(' '));
    tag.erase(tag.find_last_not_of(' ') + 1);
    if (!tag.empty()) tags.push_back(std::move(tag));
    start = end + 1;
  }
  return tags;
}

bool hasLink(const GumboNode* node, int depth) {
  if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_DOCUMENT) return false;
  if (depth > kMaxElementDepth) return false;
  if (node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == GUMBO_TAG_A &&
      gumbo_get_attribute(&node->v.element.attributes, "href")) {
    return true;
  }
  const GumboVector& children = childrenOf(node);
  for (unsigned i = 0; i < children.length; ++i) {
    if (hasLink(static_cast<const GumboNode*>(children.data[i]), depth + 1)) return true;
  }
  return false;
}

// A folder's heading (<H3>) is followed by its list (<DL>) in the same item.
// A <DD> after a link is that link's description.
void walk(const GumboNode* node, store::FolderEntry& folder, int depth) {
  const GumboVector& children = childrenOf(node);
  std::optional<std::string> heading;
  bool afterLink = false;
  for (unsigned i = 0; i < children.length; ++i) {
    const auto* child = static_cast<const GumboNode*>(children.data[i]);
    if (child->type != GUMBO_NODE_ELEMENT) continue;
    const GumboTag tag = child->v.element.tag;
    if (tag == GUMBO_TAG_A && gumbo_get_attribute(&child->v.element.attributes, "href")) {
      folder.links.push_back({textOf(child), attribute(child, "href"), "", tagsOf(child), addDate(child)});
      afterLink = true;
      continue;
    }
    if (tag == GUMBO_TAG_H3) {
      if (heading) folder.folders.push_back({*heading, {}, {}});  // a heading without a list: empty folder
      heading = textOf(child);
      afterLink = false;
      continue;
    }
    if (tag == GUMBO_TAG_DD && afterLink && folder.links.back().description.empty()) {
      folder.links.back().description = textOf(child);
    }
    afterLink = false;
    if (depth >= kMaxElementDepth) continue;
    const std::size_t before = folder.links.size();
    if (tag == GUMBO_TAG_DL && heading) {
      folder.folders.push_back({*heading, {}, {}});
      heading.reset();
      walk(child, folder.folders.back(), depth + 1);
    } else {
      walk(child, folder, depth + 1);
      afterLink = folder.links.size() > before;
    }
  }
  if (heading) folder.folders.push_back({*heading, {}, {}});
}

void writeFolder(std::string& out, const store::FolderEntry& folder, int depth) {
  const std::string indent(static_cast<std::size_t>(depth) * 4, ' ');
  out += indent + "<DL><p>\n";
  for (const auto& child : folder.folders) {
    out += indent + "    <DT><H3>" + escapeHtml(child.name) + "</H3>\n";
    writeFolder(out, child, depth + 1);
  }
  for (const auto& link : folder.links) {
    out += indent + "    <DT><A HREF=\"" + escapeHtml(link.url) + "\"";
    if (link.createTime) out += " ADD_DATE=\"" + std::to_string(*link.createTime / 1000) + "\"";
    if (!link.tagPaths.empty()) {
      std::string tags;
      for (const auto& path : link.tagPaths) tags += (tags.empty() ? "" : ",") + path;
      out += " TAGS=\"" + escapeHtml(tags) + "\"";
    }
    out += ">" + escapeHtml(link.title) + "</A>\n";
    if (!link.description.empty()) out += indent + "    <DD>" + escapeHtml(link.description) + "\n";
  }
  out += indent + "</DL><p>\n";
}

}  // namespace

std::expected<store::FolderEntry, BookmarkFileError> parseBookmarkFile(std::string_view file) {
  // Binary data (images, archives) is not a bookmark file, whatever it contains.
  if (file.find('\0') != std::string_view::npos) return std::unexpected(BookmarkFileError::NotBookmarkFile);
  fetch::ParsedHtml parsed(file);
  if (!hasLink(parsed.output->document, 0)) return std::unexpected(BookmarkFileError::NotBookmarkFile);
  store::FolderEntry root;
  walk(parsed.output->document, root, 0);
  return root;
}

std::string writeBookmarkFile(const store::FolderEntry& root) {
  std::string out =
      "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
      "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
      "<TITLE>Bookmarks</TITLE>\n"
      "<H1>Bookmarks</H1>\n";
  writeFolder(out, root, 0);
  return out;
}

}  // namespace vantu::transfer
