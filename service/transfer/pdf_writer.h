// PDF documents of exported text, laid out with Pango on a Cairo PDF surface
// (A4, wrapped lines, any script the installed fonts cover).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vantu::transfer {

struct PdfSection {
  std::string title;
  std::string subtitle;  // e.g. the source address; may be empty
  std::string body;      // plain text; blank lines separate paragraphs
};

// Each section starts on a new page. nullopt when Cairo fails.
[[nodiscard]] std::optional<std::string> writePdf(const std::vector<PdfSection>& sections);

}  // namespace vantu::transfer
