// Exported documents (a card's content, or the marks of one card) in the four
// file formats: a title, the source address and a body in the chosen form.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/cards.h"

namespace vantu::transfer {

enum class FileFormat { Text, Markdown, Html, Pdf };

struct Document {
  std::string title;
  std::string source;  // address the document came from; may be empty
  // The body in a text form (Text, Markdown or Html; Pdf asks for Text).
  std::function<std::string(FileFormat)> body;
};

// "text", "md", "html" or "pdf".
[[nodiscard]] std::optional<FileFormat> fileFormat(std::string_view name);
[[nodiscard]] std::string_view fileExtension(FileFormat format);
[[nodiscard]] std::string_view contentType(FileFormat format);

// A card's content as a document; memos are plain text, the rest stored HTML.
[[nodiscard]] Document cardDocument(const store::Card& card);

// The documents one after another as text: Markdown, plain text or an HTML
// fragment (Pdf is not a text form).
[[nodiscard]] std::string documentsText(const std::vector<Document>& documents, FileFormat format);
// The documents as one file; nullopt when rendering the PDF fails.
[[nodiscard]] std::optional<std::string> documentsFile(const std::vector<Document>& documents, FileFormat format);

}  // namespace vantu::transfer
