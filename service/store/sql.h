// SQL text built only from fixed fragments; every outside value is a bound parameter.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <SQLiteCpp/Statement.h>

namespace vantu::store {

struct Sql {
  using Value = std::variant<std::int64_t, std::string>;
  std::string text;
  std::vector<Value> values;

  Sql& add(std::string_view fragment) {
    text += fragment;
    return *this;
  }
  Sql& add(std::string_view fragment, Value value) {
    text += fragment;
    values.push_back(std::move(value));
    return *this;
  }
  void bindTo(SQLite::Statement& statement) const {
    int index = 1;
    for (const auto& value : values) {
      if (const auto* number = std::get_if<std::int64_t>(&value)) {
        statement.bind(index++, static_cast<int64_t>(*number));
      } else {
        statement.bind(index++, std::get<std::string>(value));
      }
    }
  }
};

// A LIKE pattern matching the keyword literally anywhere (use with ESCAPE '\').
inline std::string likePattern(const std::string& keyword) {
  std::string pattern = "%";
  for (char c : keyword) {
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return pattern + "%";
}

// Card types (`c` is the cards table); `isArticle` narrows type 0 to cards with
// (true) or without (false) an article.
inline void addTypeFilter(Sql& sql, const std::vector<int>& types, std::optional<bool> isArticle) {
  if (types.empty()) return;
  sql.add(" AND (0");
  for (int type : types) {
    if (type != 0) {
      sql.add(" OR c.type = ?", std::int64_t{type});
    } else if (!isArticle) {
      sql.add(" OR c.type = 0");
    } else {
      sql.add(*isArticle ? " OR (c.type = 0 AND (c.content <> '' OR c.article_name <> ''))"
                         : " OR (c.type = 0 AND c.content = '' AND c.article_name = '')");
    }
  }
  sql.add(")");
}

}  // namespace vantu::store
