// Marks as text to copy: plain text, Markdown or HTML.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/marks.h"

namespace vantu::api {

enum class ExportFormat { Text, Markdown, Html };

// "text", "md" or "html".
[[nodiscard]] std::optional<ExportFormat> exportFormat(std::string_view name);
[[nodiscard]] std::string exportMarks(const std::vector<store::Mark>& marks, ExportFormat format);

}  // namespace vantu::api
