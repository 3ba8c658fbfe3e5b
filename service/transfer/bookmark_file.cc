#include "transfer/bookmark_file.h"

#include <charconv>
#include <ctime>
#include <optional>
#include <vector>

#include <gumbo.h>

#include "fetch/parsed_html.h"
#include "text/ascii.h"
#include "transfer/html_escape.h"

namespace vantu::transfer {
namespace {

// Bytes kept of one title, heading or description (the import cuts them shorter still).
constexpr std::size_t kTextLimit = 64 * 1024;
// Lists nested deeper than this many folders add no folders: their links go to the deepest one.
constexpr std::size_t kMaxFolderDepth = 100;

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Character references decoded as an HTML parser does: gumbo reads the text as an
// attribute value (a text has no tags in it here, and quotes are escaped first).
std::string decode(std::string_view raw) {
  if (raw.find('&') == std::string_view::npos) return std::string(raw);
  std::string html = "<a title=\"";
  for (char c : raw) {
    if (c == '"') {
      html += "&quot;";
    } else {
      html += c;
    }
  }
  html += "\">";
  fetch::ParsedHtml parsed(html);
  // <html> holds <head> and <body>; the <a> is the body's first child.
  const GumboVector& top = parsed.output->root->v.element.children;
  if (top.length == 0) return std::string(raw);
  const auto* body = static_cast<const GumboNode*>(top.data[top.length - 1]);
  if (body->type != GUMBO_NODE_ELEMENT || body->v.element.children.length == 0) return std::string(raw);
  const auto* node = static_cast<const GumboNode*>(body->v.element.children.data[0]);
  if (node->type != GUMBO_NODE_ELEMENT) return std::string(raw);
  const GumboAttribute* title = gumbo_get_attribute(&node->v.element.attributes, "title");
  return title ? std::string(title->value) : std::string(raw);
}

// Whitespace runs become one blank; none at either end.
std::string tidyText(std::string_view raw) {
  const std::string text = decode(raw);
  std::string out;
  for (char c : text) {
    if (!isSpace(c)) {
      out += c;
    } else if (!out.empty() && out.back() != ' ') {
      out += ' ';
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// ADD_DATE is seconds since the epoch; implausible values are ignored.
std::optional<std::int64_t> addDate(std::string_view text) {
  std::int64_t seconds = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if (seconds <= 0 || seconds > static_cast<std::int64_t>(std::time(nullptr)) + 86400) return std::nullopt;
  return seconds * 1000;
}

std::vector<std::string> tagsOf(const std::string& text) {
  std::vector<std::string> tags;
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

// One tag as the format needs it: its name and, for links, three attributes (raw).
struct Tag {
  std::string name;  // lower case
  bool end = false;
  std::optional<std::string_view> href;
  std::string_view addDate;
  std::string_view tags;
};

// Reads tags and text in one pass. A folder is an <H3> heading followed by a <DL>
// list; a link is an <A> with an HREF, and a <DD> after it is its description.
class Reader {
 public:
  Reader(std::string_view file, const BookmarkEvents& events) : file_(file), events_(events) {}

  std::size_t run() {
    while (!stopped_ && pos_ < file_.size()) {
      const std::size_t lt = file_.find('<', pos_);
      const std::size_t textEnd = lt == std::string_view::npos ? file_.size() : lt;
      addText(file_.substr(pos_, textEnd - pos_));
      pos_ = textEnd;
      if (pos_ < file_.size()) readMarkup();
    }
    endText();
    flushLink();
    flushHeading();
    while (!stopped_ && folders_ > 0) closeFolder();
    return links_;
  }

 private:
  enum class Collect { None, Heading, Title, Description };

  void addText(std::string_view text) {
    if (collect_ == Collect::None || text.empty()) return;
    text_.append(text.substr(0, kTextLimit - std::min(kTextLimit, text_.size())));
  }

  // At a "<": a comment, a declaration, a tag, or a plain "<" of the text.
  void readMarkup() {
    const std::string_view rest = file_.substr(pos_);
    if (rest.starts_with("<!--")) {
      const std::size_t close = rest.find("-->", 4);
      pos_ = close == std::string_view::npos ? file_.size() : pos_ + close + 3;
      return;
    }
    if (rest.size() > 1 &&
        (rest[1] == '!' || rest[1] == '?' || (rest[1] == '/' && !(rest.size() > 2 && isLetter(rest[2]))))) {
      const std::size_t close = rest.find('>');
      pos_ = close == std::string_view::npos ? file_.size() : pos_ + close + 1;
      return;
    }
    const bool end = rest.size() > 1 && rest[1] == '/';
    if (!(rest.size() > 1 && (end || isLetter(rest[1])))) {
      addText("<");
      ++pos_;
      return;
    }
    auto tag = readTag(end);
    if (!tag) return;
    tag->end ? endTag(*tag) : startTag(*tag);
  }

  // Reads "<name attr=value ...>" or "</name>"; nothing when the file ends inside it.
  std::optional<Tag> readTag(bool end) {
    std::size_t i = pos_ + (end ? 2 : 1);
    const std::size_t nameStart = i;
    while (i < file_.size() && !isSpace(file_[i]) && file_[i] != '/' && file_[i] != '>') ++i;
    Tag tag{ascii::lower(file_.substr(nameStart, i - nameStart)), end, {}, {}, {}};
    while (true) {
      while (i < file_.size() && (isSpace(file_[i]) || file_[i] == '/')) ++i;
      if (i >= file_.size()) break;
      if (file_[i] == '>') {
        pos_ = i + 1;
        if (!end && isRawText(tag.name)) skipRawText(tag.name);
        return tag;
      }
      const std::size_t attrStart = i;
      ++i;  // a name may begin with "="
      while (i < file_.size() && !isSpace(file_[i]) && file_[i] != '/' && file_[i] != '>' && file_[i] != '=') ++i;
      const std::string name = ascii::lower(file_.substr(attrStart, i - attrStart));
      while (i < file_.size() && isSpace(file_[i])) ++i;
      std::string_view value;
      if (i < file_.size() && file_[i] == '=') {
        ++i;
        while (i < file_.size() && isSpace(file_[i])) ++i;
        if (i < file_.size() && (file_[i] == '"' || file_[i] == '\'')) {
          const std::size_t close = file_.find(file_[i], i + 1);
          if (close == std::string_view::npos) break;
          value = file_.substr(i + 1, close - i - 1);
          i = close + 1;
        } else {
          const std::size_t valueStart = i;
          while (i < file_.size() && !isSpace(file_[i]) && file_[i] != '>') ++i;
          value = file_.substr(valueStart, i - valueStart);
        }
      }
      // The first of a repeated attribute counts, as in HTML.
      if (name == "href" && !tag.href) tag.href = value;
      if (name == "add_date" && tag.addDate.empty()) tag.addDate = value;
      if (name == "tags" && tag.tags.empty()) tag.tags = value;
    }
    pos_ = file_.size();  // the file ends inside the tag: it is dropped
    return std::nullopt;
  }

  static bool isRawText(const std::string& name) {
    return name == "script" || name == "style" || name == "title" || name == "textarea";
  }

  // Script, style, title and textarea hold text only: no link inside them counts.
  void skipRawText(const std::string& name) {
    std::size_t at = pos_;
    while ((at = file_.find("</", at)) != std::string_view::npos) {
      const std::size_t after = at + 2 + name.size();
      if (after <= file_.size() && ascii::lower(file_.substr(at + 2, name.size())) == name &&
          (after == file_.size() || isSpace(file_[after]) || file_[after] == '/' || file_[after] == '>')) {
        pos_ = at;
        return;
      }
      at += 2;
    }
    pos_ = file_.size();
  }

  void startTag(const Tag& tag) {
    if (tag.name == "a") {
      if (!tag.href) {
        if (collect_ == Collect::Title) endText();
        return;
      }
      endText();
      flushLink();
      flushHeading();
      link_ = store::LinkEntry{"", decode(*tag.href), "", tagsOf(decode(tag.tags)), addDate(tag.addDate), {}};
      collect_ = Collect::Title;
    } else if (tag.name == "h3") {
      endText();
      flushLink();
      flushHeading();
      collect_ = Collect::Heading;
    } else if (tag.name == "dd") {
      endText();
      if (link_ && link_->description.empty()) collect_ = Collect::Description;
    } else if (tag.name == "dt") {
      endText();
      flushLink();
      flushHeading();
    } else if (tag.name == "dl") {
      endText();
      flushLink();
      const bool opens = heading_ && folders_ < kMaxFolderDepth;
      if (opens) openFolder(std::move(*heading_));
      heading_.reset();
      lists_.push_back(opens);
    }
  }

  void endTag(const Tag& tag) {
    if (tag.name == "a" && collect_ == Collect::Title) {
      endText();
    } else if (tag.name == "h3" && collect_ == Collect::Heading) {
      endText();
    } else if (tag.name == "dd" && collect_ == Collect::Description) {
      endText();
      flushLink();
    } else if (tag.name == "dl") {
      endText();
      flushLink();
      flushHeading();
      if (lists_.empty()) return;
      if (lists_.back()) closeFolder();
      lists_.pop_back();
    }
  }

  void endText() {
    switch (collect_) {
      case Collect::None:
        return;
      case Collect::Heading:
        heading_ = tidyText(text_);
        break;
      case Collect::Title:
        link_->title = tidyText(text_);
        break;
      case Collect::Description:
        link_->description = tidyText(text_);
        break;
    }
    text_.clear();
    collect_ = Collect::None;
  }

  void flushLink() {
    if (!link_ || stopped_) return;
    ++links_;
    stopped_ = !events_.link(std::move(*link_));
    link_.reset();
  }

  // A heading without a list is an empty folder.
  void flushHeading() {
    if (!heading_ || stopped_) return;
    if (folders_ < kMaxFolderDepth) {
      openFolder(std::move(*heading_));
      closeFolder();
    }
    heading_.reset();
  }

  void openFolder(std::string name) {
    if (stopped_) return;
    ++folders_;
    stopped_ = !events_.folderStart(std::move(name));
  }

  void closeFolder() {
    if (stopped_) return;
    --folders_;
    stopped_ = !events_.folderEnd();
  }

  std::string_view file_;
  const BookmarkEvents& events_;
  std::size_t pos_ = 0;
  bool stopped_ = false;
  std::size_t links_ = 0;
  Collect collect_ = Collect::None;
  std::string text_;
  std::optional<store::LinkEntry> link_;  // the last link, open to a description
  std::optional<std::string> heading_;    // a folder name waiting for its list
  std::vector<bool> lists_;               // per open <DL>: whether it opened a folder
  std::size_t folders_ = 0;
};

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

std::size_t readBookmarkFile(std::string_view file, const BookmarkEvents& events) { return Reader(file, events).run(); }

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
