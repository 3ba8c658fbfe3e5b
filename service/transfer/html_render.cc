/*
 * Parses HTML with Gumbo and walks the tree recursively, producing plain text, Markdown or reduced
 * HTML through a Renderer whose form is fixed when it is built. Elements past the depth limit or
 * on the dropped list render as nothing, and the rest go to the branch for the form, which
 * recurses through children(). Plain and Markdown wrap blocks in runs of newlines that tidyLines
 * then reduces, while the SafeHtml result is returned as rendered.
 */
#include "transfer/html_render.h"

#include <gumbo.h>

#include "fetch/parsed_html.h"

#include "transfer/html_escape.h"

namespace vantu::transfer {
namespace {

// Elements nested deeper than this render as nothing, together with their subtree, which bounds
// the recursion on deeply nested input.
constexpr int kMaxDepth = 400;

// Elements removed with everything inside them, text included, in all three forms.
bool dropped(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_OBJECT:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_FORM:
    case GUMBO_TAG_INPUT:
    case GUMBO_TAG_BUTTON:
    case GUMBO_TAG_SELECT:
    case GUMBO_TAG_TEXTAREA:
    case GUMBO_TAG_SVG:
    case GUMBO_TAG_MATH:
    case GUMBO_TAG_FRAMESET:
    case GUMBO_TAG_FRAME:
    case GUMBO_TAG_APPLET:
    case GUMBO_TAG_BASE:
    case GUMBO_TAG_LINK:
    case GUMBO_TAG_META:
      return true;
    default:
      return false;
  }
}

// Elements kept as they are in safe HTML (without attributes, except below).
bool keptInHtml(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_P:
    case GUMBO_TAG_BR:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_UL:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_CODE:
    case GUMBO_TAG_EM:
    case GUMBO_TAG_I:
    case GUMBO_TAG_STRONG:
    case GUMBO_TAG_B:
    case GUMBO_TAG_U:
    case GUMBO_TAG_S:
    case GUMBO_TAG_A:
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FIGCAPTION:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_THEAD:
    case GUMBO_TAG_TBODY:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_TH:
    case GUMBO_TAG_TD:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_SPAN:
    case GUMBO_TAG_SUP:
    case GUMBO_TAG_SUB:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_MARK:
      return true;
    default:
      return false;
  }
}

// Blocks are wrapped in blank lines in Plain and Markdown; header, footer, aside and main count
// here but are not kept in SafeHtml, where only their children remain.
bool isBlock(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_P:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_UL:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FIGCAPTION:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_HEADER:
    case GUMBO_TAG_FOOTER:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_MAIN:
      return true;
    default:
      return false;
  }
}

// A missing attribute yields an empty string, which isWebAddress rejects, so an image or link
// without one is treated like a non-web one.
std::string attribute(const GumboNode* node, const char* name) {
  const GumboAttribute* attr = gumbo_get_attribute(&node->v.element.attributes, name);
  return attr ? std::string(attr->value) : std::string();
}

// Backslash-escapes the six characters that would start emphasis, code or a link: "a_b" becomes
// "a\_b".
std::string escapeMarkdown(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == '*' || c == '_' || c == '`' || c == '[' || c == ']') out += '\\';
    out += c;
  }
  return out;
}

// Renders children in order; whitespace is collapsed outside <pre>.
class Renderer {
 public:
  explicit Renderer(TextForm form) : form_(form) {}

  // Reads the document node's children for the root and an element's children otherwise; each
  // child is rendered one level deeper, so depth counts from the root.
  std::string children(const GumboNode* node, int depth, bool pre) {
    std::string out;
    const GumboVector& list = node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
    for (unsigned i = 0; i < list.length; ++i)
      out += render(static_cast<const GumboNode*>(list.data[i]), depth + 1, pre);
    return out;
  }

 private:
  // Outside pre, each run of whitespace, such as a space, a newline and a tab, becomes one space.
  // SafeHtml escapes even inside pre, while Markdown leaves pre text unescaped because it ends up
  // inside a code fence.
  std::string text(std::string_view raw, bool pre) {
    std::string out;
    for (char c : raw) {
      const bool space = c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f';
      if (!space || pre) {
        out += c;
      } else if (out.empty() || out.back() != ' ') {
        out += ' ';
      }
    }
    if (form_ == TextForm::SafeHtml) return escapeHtml(out);
    if (form_ == TextForm::Markdown && !pre) return escapeMarkdown(out);
    return out;
  }

  std::string render(const GumboNode* node, int depth, bool pre) {
    // Text, whitespace and CDATA nodes all become text; comments and any other node kinds render
    // nothing.
    if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA) {
      return text(node->v.text.text, pre);
    }
    if (node->type != GUMBO_NODE_ELEMENT || depth > kMaxDepth) return "";
    const GumboTag tag = node->v.element.tag;
    if (dropped(tag)) return "";
    const bool inPre = pre || tag == GUMBO_TAG_PRE;
    switch (form_) {
      case TextForm::SafeHtml:
        return html(node, tag, depth, inPre);
      case TextForm::Markdown:
        return markdown(node, tag, depth, inPre);
      case TextForm::Plain:
        break;
    }
    // Plain text: breaks become newlines, list items become dashed lines, table cells end in a
    // tab, and images vanish.
    if (tag == GUMBO_TAG_BR) return "\n";
    std::string inner = children(node, depth, inPre);
    if (tag == GUMBO_TAG_LI) return "\n- " + trim(inner) + "\n";
    if (tag == GUMBO_TAG_TD || tag == GUMBO_TAG_TH) return inner + "\t";
    if (tag == GUMBO_TAG_IMG) return "";
    return isBlock(tag) ? "\n\n" + trim(inner) + "\n\n" : inner;
  }

  // Attributes are never copied except src and alt on an image and href on a link; an element
  // missing from the kept list is unwrapped, leaving its children in place.
  std::string html(const GumboNode* node, GumboTag tag, int depth, bool pre) {
    if (!keptInHtml(tag)) return children(node, depth, pre);
    const std::string name = gumbo_normalized_tagname(tag);
    if (tag == GUMBO_TAG_BR || tag == GUMBO_TAG_HR) return "<" + name + ">";
    if (tag == GUMBO_TAG_IMG) {
      const std::string src = attribute(node, "src");
      if (!isWebAddress(src)) return "";
      return "<img src=\"" + escapeHtml(src) + "\" alt=\"" + escapeHtml(attribute(node, "alt")) + "\">";
    }
    std::string open = "<" + name;
    if (tag == GUMBO_TAG_A) {
      const std::string href = attribute(node, "href");
      // A link to anything but a web address keeps its text and loses the anchor.
      if (!isWebAddress(href)) return children(node, depth, pre);
      open += " href=\"" + escapeHtml(href) + "\"";
    }
    return open + ">" + children(node, depth, pre) + "</" + name + ">";
  }

  std::string markdown(const GumboNode* node, GumboTag tag, int depth, bool pre) {
    switch (tag) {
      case GUMBO_TAG_BR:
        // Two trailing spaces make a Markdown hard line break rather than a paragraph break.
        return "  \n";
      case GUMBO_TAG_HR:
        return "\n\n---\n\n";
      case GUMBO_TAG_IMG: {
        const std::string src = attribute(node, "src");
        return isWebAddress(src) ? "![" + escapeMarkdown(attribute(node, "alt")) + "](" + src + ")" : "";
      }
      default:
        break;
    }
    std::string inner = children(node, depth, pre);
    switch (tag) {
      case GUMBO_TAG_H1:
      case GUMBO_TAG_H2:
      case GUMBO_TAG_H3:
      case GUMBO_TAG_H4:
      case GUMBO_TAG_H5:
      case GUMBO_TAG_H6:
        // The level is the tag's distance from H1 in GumboTag, so H3 gives "###"; flatten keeps
        // the heading on one line.
        return "\n\n" + std::string(static_cast<std::size_t>(tag - GUMBO_TAG_H1 + 1), '#') + " " + flatten(inner) +
               "\n\n";
      case GUMBO_TAG_STRONG:
      case GUMBO_TAG_B:
        return inner.empty() ? "" : "**" + inner + "**";
      case GUMBO_TAG_EM:
      case GUMBO_TAG_I:
        return inner.empty() ? "" : "*" + inner + "*";
      case GUMBO_TAG_CODE:
        // Inside pre the surrounding fence already marks the code, so no backticks are added.
        return pre ? inner : "`" + inner + "`";
      case GUMBO_TAG_PRE:
        return "\n\n```\n" + inner + "\n```\n\n";
      case GUMBO_TAG_A: {
        const std::string href = attribute(node, "href");
        return isWebAddress(href) ? "[" + inner + "](" + href + ")" : inner;
      }
      case GUMBO_TAG_LI:
        // Continuation lines are indented two spaces so they stay part of the item, and each
        // quoted line gets its own "> " prefix.
        return "\n- " + indent(trim(inner), "  ") + "\n";
      case GUMBO_TAG_BLOCKQUOTE:
        return "\n\n> " + indent(trim(inner), "> ") + "\n\n";
      case GUMBO_TAG_TD:
      case GUMBO_TAG_TH:
        return inner + " | ";
      default:
        return isBlock(tag) ? "\n\n" + trim(inner) + "\n\n" : inner;
    }
  }

  static std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \n\t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \n\t") - first + 1);
  }
  static std::string flatten(const std::string& text) {
    std::string out = trim(text);
    for (char& c : out)
      if (c == '\n') c = ' ';
    return out;
  }
  static std::string indent(const std::string& text, const std::string& prefix) {
    std::string out;
    for (char c : text) out += c == '\n' ? "\n" + prefix : std::string(1, c);
    return out;
  }

  TextForm form_;
};

// Block breaks pile up; at most one blank line between blocks, none at the ends.
std::string tidyLines(const std::string& text) {
  std::string out;
  std::size_t newlines = 0;
  for (char c : text) {
    if (c == '\n') {
      ++newlines;
      continue;
    }
    // Newlines are only counted until the next other character, then one or two are written: three
    // newlines, A, four newlines, B and a newline become A, a blank line, B. The leading run is
    // dropped because out is still empty, and the trailing one is never written.
    if (newlines > 0 && !out.empty()) out += newlines > 1 ? "\n\n" : "\n";
    newlines = 0;
    // Spaces at the start of a line are dropped, such as the one a collapsed text node leaves
    // right after a block break.
    if (c == ' ' && (out.empty() || out.back() == '\n')) continue;
    out += c;
  }
  return out;
}

}  // namespace

std::string renderHtml(std::string_view html, TextForm form) {
  fetch::ParsedHtml parsed(html);
  Renderer renderer(form);
  std::string out = renderer.children(parsed.output->root, 0, false);
  // SafeHtml skips tidyLines, which would otherwise merge the newlines kept inside pre.
  return form == TextForm::SafeHtml ? out : tidyLines(out);
}

}  // namespace vantu::transfer
