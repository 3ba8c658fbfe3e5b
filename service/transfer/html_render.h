// A card's stored HTML as plain text, Markdown, or HTML reduced to harmless
// markup (no scripts, styles, frames, event attributes or non-web links), for
// exports that are opened outside the app.
#pragma once

#include <string>
#include <string_view>

namespace vantu::transfer {

enum class TextForm { Plain, Markdown, SafeHtml };

[[nodiscard]] std::string renderHtml(std::string_view html, TextForm form);

}  // namespace vantu::transfer
