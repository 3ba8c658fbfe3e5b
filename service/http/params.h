// Reads request parameters (query string and form body alike) with validation.
// Every accessor records the first problem; handlers check failure() once after
// reading all they need, so a bad request is answered with one clear 400.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "http/envelope.h"

namespace vantu::http {

inline constexpr std::size_t kDefaultTextLimit = 2048;

class Params {
 public:
  Params() = default;
  explicit Params(std::multimap<std::string, std::string> values);

  [[nodiscard]] bool has(std::string_view name) const;
  // Text limits count characters (code points), not bytes.
  [[nodiscard]] std::string required(std::string_view name, std::size_t maxChars = kDefaultTextLimit);
  [[nodiscard]] std::optional<std::string> text(std::string_view name, std::size_t maxChars = kDefaultTextLimit);
  [[nodiscard]] std::optional<bool> flag(std::string_view name);
  [[nodiscard]] std::optional<std::int64_t> integer(std::string_view name, std::int64_t min, std::int64_t max);
  // Ids are opaque strings on the wire; ours are decimal row ids.
  [[nodiscard]] std::int64_t requiredId(std::string_view name);
  [[nodiscard]] std::optional<std::int64_t> id(std::string_view name);
  // A list of ids joined with ",".
  [[nodiscard]] std::vector<std::int64_t> joinedIds(std::string_view name);
  // Whole numbers within [min, max] joined with ",".
  [[nodiscard]] std::vector<std::int64_t> joinedIntegers(std::string_view name, std::int64_t min, std::int64_t max);
  // `searchEngines`: JSON text of [{userSearchEngineID}].
  [[nodiscard]] std::vector<std::int64_t> cardRefs(std::string_view name);
  // A value carrying JSON text; null when absent.
  [[nodiscard]] nlohmann::json jsonText(std::string_view name, std::size_t maxBytes = 1 << 20);

  void reject(std::string message);
  [[nodiscard]] const std::optional<Failure>& failure() const { return failure_; }

 private:
  [[nodiscard]] const std::string* find(std::string_view name) const;
  std::multimap<std::string, std::string> values_;
  std::optional<Failure> failure_;
};

[[nodiscard]] std::optional<std::int64_t> parseId(std::string_view text);
[[nodiscard]] std::size_t countChars(std::string_view utf8);
// The first `chars` characters of UTF-8 text, cut between sequences.
[[nodiscard]] std::string_view firstChars(std::string_view utf8, std::size_t chars);

}  // namespace vantu::http
