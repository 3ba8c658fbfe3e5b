// A gumbo parse of an HTML text, freed with its owner.
#pragma once

#include <string_view>

#include <gumbo.h>

namespace vantu::fetch {

struct ParsedHtml {
  explicit ParsedHtml(std::string_view html)
      : output(gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size())) {}
  ~ParsedHtml() { gumbo_destroy_output(&kGumboDefaultOptions, output); }
  ParsedHtml(const ParsedHtml&) = delete;
  ParsedHtml& operator=(const ParsedHtml&) = delete;
  GumboOutput* output;
};

}  // namespace vantu::fetch
