/*
 * Turns documents, each a title, a source and a body made per format, into export files in text,
 * Markdown, HTML or PDF. cardDocument wraps a store card as such a document, and its body is
 * rendered only when a format asks for it. documentsText renders each document and joins them with
 * a separator chosen by format. documentsFile wraps HTML output in one full page and sends PDF
 * through writePdf with plain-text bodies. The switches treat any format they don't list as text.
 */
#include "transfer/export_documents.h"

#include "transfer/html_escape.h"
#include "transfer/html_render.h"
#include "transfer/pdf_writer.h"

namespace vantu::transfer {
namespace {

// Escaping runs before "<br>" is put in, so the inserted tags stay markup: "one\ntwo" becomes
// "<p>one<br>two</p>".
std::string plainTextAsHtml(std::string_view text) {
  std::string out = "<p>";
  for (char c : escapeHtml(text)) out += c == '\n' ? std::string("<br>") : std::string(1, c);
  return out + "</p>";
}

// The body is made once, before the switch. Markdown puts the source in angle brackets and leaves
// the title unescaped. HTML links the source only when isWebAddress accepts it and otherwise
// prints it as text. The default branch also serves Pdf.
std::string oneDocument(const Document& document, FileFormat format) {
  const std::string body = document.body(format);
  switch (format) {
    case FileFormat::Markdown: {
      std::string out = "# " + document.title + "\n\n";
      if (!document.source.empty()) out += "<" + document.source + ">\n\n";
      return out + body + "\n";
    }
    case FileFormat::Html: {
      std::string out = "<article>\n<h1>" + escapeHtml(document.title) + "</h1>\n";
      if (isWebAddress(document.source)) {
        out += "<p><a href=\"" + escapeHtml(document.source) + "\">" + escapeHtml(document.source) + "</a></p>\n";
      } else if (!document.source.empty()) {
        out += "<p>" + escapeHtml(document.source) + "</p>\n";
      }
      return out + body + "\n</article>\n";
    }
    default: {
      std::string out = document.title + "\n";
      if (!document.source.empty()) out += document.source + "\n";
      return out + "\n" + body + "\n";
    }
  }
}

std::string htmlPage(const std::string& title, const std::string& articles) {
  return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + escapeHtml(title) +
         "</title>\n</head>\n<body>\n" + articles + "</body>\n</html>\n";
}

}  // namespace

// Only these exact lower-case names match; "txt", "PDF" or an empty name give nullopt.
std::optional<FileFormat> fileFormat(std::string_view name) {
  if (name == "text") return FileFormat::Text;
  if (name == "md") return FileFormat::Markdown;
  if (name == "html") return FileFormat::Html;
  if (name == "pdf") return FileFormat::Pdf;
  return std::nullopt;
}

std::string_view fileExtension(FileFormat format) {
  switch (format) {
    case FileFormat::Markdown:
      return ".md";
    case FileFormat::Html:
      return ".html";
    case FileFormat::Pdf:
      return ".pdf";
    default:
      return ".txt";
  }
}

std::string_view contentType(FileFormat format) {
  switch (format) {
    case FileFormat::Markdown:
      return "text/markdown; charset=utf-8";
    case FileFormat::Html:
      return "text/html; charset=utf-8";
    case FileFormat::Pdf:
      return "application/pdf";
    default:
      return "text/plain; charset=utf-8";
  }
}

// Notes are plain text, returned as they are, or as one paragraph with line breaks for HTML. Other
// cards go through renderHtml in a form that suits each format. An empty title falls back to the
// target URL. The content is moved into the lambda, so the document does not depend on the card.
Document cardDocument(const store::Card& card) {
  const bool plain = card.type == store::CardType::Note;
  std::string content = card.content;
  return {card.title.empty() ? card.targetUrl : card.title, card.targetUrl,
          [plain, content = std::move(content)](FileFormat format) -> std::string {
            if (plain) return format == FileFormat::Html ? plainTextAsHtml(content) : content;
            switch (format) {
              case FileFormat::Markdown:
                return renderHtml(content, TextForm::Markdown);
              case FileFormat::Html:
                return renderHtml(content, TextForm::SafeHtml);
              default:
                return renderHtml(content, TextForm::Plain);
            }
          }};
}

// Separators go only between documents, because every rendering is at least the title and a
// newline. Three Markdown documents give doc1, "\n---\n\n", doc2, "\n---\n\n", doc3. HTML needs
// none, since each document is its own <article>.
std::string documentsText(const std::vector<Document>& documents, FileFormat format) {
  std::string out;
  for (const auto& document : documents) {
    if (!out.empty()) out += format == FileFormat::Markdown ? "\n---\n\n" : format == FileFormat::Html ? "" : "\n\n";
    out += oneDocument(document, format);
  }
  return out;
}

// PDF skips documentsText and gives writePdf one section per document with its text body. Other
// formats always return a value. An HTML page is titled after its only document, and gets the
// fixed title for zero or several documents.
std::optional<std::string> documentsFile(const std::vector<Document>& documents, FileFormat format) {
  if (format == FileFormat::Pdf) {
    std::vector<PdfSection> sections;
    for (const auto& document : documents) {
      sections.push_back({document.title, document.source, document.body(FileFormat::Text)});
    }
    return writePdf(sections);
  }
  const std::string text = documentsText(documents, format);
  if (format != FileFormat::Html) return text;
  return htmlPage(documents.size() == 1 ? documents.front().title : "Vantu export", text);
}

}  // namespace vantu::transfer
