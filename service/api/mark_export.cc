/*
 * Renders a list of marks as one string in plain text, Markdown or HTML. exportFormat maps a
 * request name to a format, and exportMarks joins each mark's rendering with separators suited to
 * that format. A mark's body is its text, or its address when it has no text. Its note, when
 * present, follows the body. In HTML, everything taken from the mark is escaped before tags are
 * added.
 */
#include "api/mark_export.h"

#include "http/html_escape.h"

namespace vantu::api {
namespace {

// Escaped text with its line breaks kept as <br>.
std::string escapeLines(std::string_view text) {
  // Escaping happens before newlines become <br>, so the inserted tags are not escaped themselves.
  std::string out;
  for (char c : http::escapeHtml(text)) out += c == '\n' ? std::string("<br>") : std::string(1, c);
  return out;
}

std::string quoted(std::string_view text) {
  std::string out = "> ";
  // Prefixes every line with "> " to make a Markdown quote. For example, "a\nb" becomes "> a\n>
  // b".
  for (char c : text) out += c == '\n' ? std::string("\n> ") : std::string(1, c);
  return out;
}

// Only web addresses become links or images; anything else stays text.
bool webAddress(std::string_view url) { return url.starts_with("http://") || url.starts_with("https://"); }

// What a mark shows: its text, or the address of its image, audio, video or file.
std::string_view body(const store::Mark& mark) { return mark.text.empty() ? std::string_view(mark.url) : mark.text; }

std::string oneMark(const store::Mark& mark, ExportFormat format) {
  const std::string note = mark.noteText.value_or("");
  switch (format) {
    case ExportFormat::Markdown:
      return quoted(body(mark)) + (note.empty() ? "" : "\n\n" + note);
    case ExportFormat::Html: {
      std::string html;
      // A mark with no text and a web address becomes an image when its type is 1, and a link
      // otherwise. Text, or a non-web address, is shown as a blockquote.
      if (mark.text.empty() && webAddress(mark.url)) {
        html = mark.type == 1
                   ? "<p><img src=\"" + http::escapeHtml(mark.url) + "\"></p>"
                   : "<p><a href=\"" + http::escapeHtml(mark.url) + "\">" + http::escapeHtml(mark.url) + "</a></p>";
      } else {
        html = "<blockquote>" + escapeLines(body(mark)) + "</blockquote>";
      }
      return html + (note.empty() ? "" : "<p>" + escapeLines(note) + "</p>");
    }
    // The Text format, and any other value, takes the plain body with the note on the next line.
    default:
      return std::string(body(mark)) + (note.empty() ? "" : "\n" + note);
  }
}

}  // namespace

std::optional<ExportFormat> exportFormat(std::string_view name) {
  if (name == "text") return ExportFormat::Text;
  if (name == "md") return ExportFormat::Markdown;
  if (name == "html") return ExportFormat::Html;
  return std::nullopt;
}

std::string exportMarks(const std::vector<store::Mark>& marks, ExportFormat format) {
  std::string out;
  for (const auto& mark : marks) {
    // A separator goes only between marks, never before the first. HTML uses a single newline; the
    // other formats leave a blank line.
    if (!out.empty()) out += format == ExportFormat::Html ? "\n" : "\n\n";
    out += oneMark(mark, format);
  }
  return out;
}

}  // namespace vantu::api
