// Article extraction: the main text of a saved page, found by scoring blocks
// on their text, commas, link density and class/id hints, then joining the
// best block's siblings that belong with it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantu::parse {

struct Article {
  std::string title, byline, excerpt, siteName, leadImage, lang, published;
  std::string html;  // cleaned fragment
  std::string text;  // its plain text
};

struct ExtractOptions {
  // Take the best block even when the page does not read like an article.
  bool force = false;
};

// Below this much text a page is not taken as an article (unless forced).
inline constexpr std::size_t kMinArticleChars = 140;

// `url` is the page's address (for relative addresses); nullopt when nothing article-like was found.
[[nodiscard]] std::optional<Article> extractArticle(std::string_view html, const std::string& url,
                                                    const ExtractOptions& options = {});

// The article as the reader shows it: title, a metadata line (site, byline, date), the text,
// and a footer linking the original page, each in the reader's own class names.
[[nodiscard]] std::string readerPage(const Article& article, const std::string& url);

}  // namespace vantu::parse
