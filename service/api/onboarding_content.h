// What the service ships for new users: ten short recommended articles (our
// own texts) and the guide catalogue of the web interface.
#pragma once

#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vantu::api {

struct RecommendedArticle {
  std::string_view id;  // stable across releases: clients may hold it between calls
  std::string_view title;
  std::string_view description;
  std::string_view html;
};

[[nodiscard]] std::span<const RecommendedArticle> recommendedArticles();
enum class GuideLanguage { English, Chinese };
// {guide: [{catalog, data: [{title, subTitle, image, content: [...]}]}]}
[[nodiscard]] nlohmann::json webGuides(GuideLanguage language);

}  // namespace vantu::api
