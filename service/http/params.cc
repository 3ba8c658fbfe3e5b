/*
 * Reads request parameters from a name-to-value multimap into checked values, and holds the UTF-8
 * and id helpers they share. Each accessor treats an absent name, and for most an empty value, as
 * not given, returning nullopt or an empty result without complaint. A value that is present but
 * bad calls reject, which records a BadRequest failure. Only the first rejection is kept, so
 * several checks can run in a row and the earliest problem is the one recorded.
 */
#include "http/params.h"

#include <charconv>

namespace vantu::http {

Params::Params(std::multimap<std::string, std::string> values) : values_(std::move(values)) {}

// Counts code points by counting the bytes that are not UTF-8 continuation bytes (10xxxxxx): "né"
// is 3 bytes and 2 characters.
std::size_t countChars(std::string_view utf8) {
  std::size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

std::string_view firstChars(std::string_view utf8, std::size_t chars) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // Cuts before the lead byte of character number `chars`, counting from zero:
    // firstChars("héllo", 2) gives "hé", and a shorter text comes back whole.
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && count++ == chars) return utf8.substr(0, i);
  }
  return utf8;
}

std::optional<std::int64_t> parseId(std::string_view text) {
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Only a positive int64 in plain digits passes: "0", "-3", "+3", "7x" and values past the int64
  // range all fail.
  if (ec != std::errc{} || end != text.data() + text.size() || value <= 0) return std::nullopt;
  return value;
}

const std::string* Params::find(std::string_view name) const {
  auto it = values_.find(std::string(name));
  return it == values_.end() ? nullptr : &it->second;
}

bool Params::has(std::string_view name) const { return find(name) != nullptr; }

void Params::reject(std::string message) {
  if (!failure_) failure_ = Failure{Code::BadRequest, std::move(message)};
}

std::optional<std::string> Params::text(std::string_view name, std::size_t maxChars) {
  const std::string* value = find(name);
  if (!value) return std::nullopt;
  // The limit counts characters, not bytes.
  if (countChars(*value) > maxChars) {
    reject(std::string(name) + " is longer than " + std::to_string(maxChars) + " characters");
    return std::nullopt;
  }
  return *value;
}

std::string Params::required(std::string_view name, std::size_t maxChars) {
  auto value = text(name, maxChars);
  // A value that is too long has already been rejected with its own message inside text, so this
  // second reject changes nothing.
  if (!value || value->empty()) {
    reject("missing parameter " + std::string(name));
    return {};
  }
  return *value;
}

std::optional<bool> Params::flag(std::string_view name) {
  const std::string* value = find(name);
  if (!value || value->empty()) return std::nullopt;
  // Only these four spellings are accepted; "True" or "yes" is rejected.
  if (*value == "true" || *value == "1") return true;
  if (*value == "false" || *value == "0") return false;
  reject(std::string(name) + " must be true or false");
  return std::nullopt;
}

std::optional<std::int64_t> Params::integer(std::string_view name, std::int64_t min, std::int64_t max) {
  const std::string* value = find(name);
  if (!value || value->empty()) return std::nullopt;
  std::int64_t number = 0;
  auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), number);
  if (ec != std::errc{} || end != value->data() + value->size() || number < min || number > max) {
    reject(std::string(name) + " must be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    return std::nullopt;
  }
  return number;
}

std::optional<std::int64_t> Params::id(std::string_view name) {
  const std::string* value = find(name);
  if (!value || value->empty()) return std::nullopt;
  auto parsed = parseId(*value);
  if (!parsed) reject(std::string(name) + " is not a valid id");
  return parsed;
}

std::int64_t Params::requiredId(std::string_view name) {
  auto parsed = id(name);
  // An absent id reports a missing parameter; an invalid one keeps the earlier "not a valid id"
  // message.
  if (!parsed) {
    reject("missing parameter " + std::string(name));
    return 0;
  }
  return *parsed;
}

std::vector<std::int64_t> Params::joinedIds(std::string_view name) {
  std::vector<std::int64_t> ids;
  const std::string* value = find(name);
  if (!value) return ids;
  std::string_view rest = *value;
  // Empty pieces are skipped, so "1,,2," gives [1, 2]; one bad piece rejects the list and returns
  // it empty.
  while (!rest.empty()) {
    auto comma = rest.find(',');
    auto part = rest.substr(0, comma);
    if (!part.empty()) {
      auto parsed = parseId(part);
      if (!parsed) {
        reject(std::string(name) + " holds an invalid id");
        return {};
      }
      ids.push_back(*parsed);
    }
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return ids;
}

std::vector<std::int64_t> Params::joinedIntegers(std::string_view name, std::int64_t min, std::int64_t max) {
  std::vector<std::int64_t> numbers;
  const std::string* value = find(name);
  if (!value) return numbers;
  std::string_view rest = *value;
  while (!rest.empty()) {
    const auto comma = rest.find(',');
    const auto part = rest.substr(0, comma);
    if (!part.empty()) {
      std::int64_t number = 0;
      auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), number);
      // As with joinedIds, one value out of range empties the whole list.
      if (ec != std::errc{} || end != part.data() + part.size() || number < min || number > max) {
        reject(std::string(name) + " holds a value outside " + std::to_string(min) + ".." + std::to_string(max));
        return {};
      }
      numbers.push_back(number);
    }
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return numbers;
}

namespace {

// Each level of nesting costs the parser a container: a megabyte of "[" would
// take hundreds of megabytes, so deeper texts are refused before parsing.
constexpr int kMaxJsonDepth = 64;

// A quick scan, not a parse: it tracks string literals and their backslash escapes so that
// brackets inside strings do not count, and it stops at the 65th open level.
bool nestedTooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

}  // namespace

nlohmann::json Params::jsonText(std::string_view name, std::size_t maxBytes) {
  const std::string* value = find(name);
  if (!value || value->empty()) return nullptr;
  if (value->size() > maxBytes) {
    reject(std::string(name) + " is too large");
    return nullptr;
  }
  if (nestedTooDeep(*value)) {
    reject(std::string(name) + " is nested too deeply");
    return nullptr;
  }
  // With exceptions off, a parse error gives a discarded value instead of throwing.
  auto parsed = nlohmann::json::parse(*value, nullptr, false);
  if (parsed.is_discarded()) {
    reject(std::string(name) + " is not valid JSON");
    return nullptr;
  }
  return parsed;
}

std::vector<std::int64_t> Params::cardRefs(std::string_view name) {
  std::vector<std::int64_t> ids;
  auto refs = jsonText(name);
  // This returns on any failure already recorded, including one from an earlier parameter, and not
  // only one from jsonText.
  if (failure_) return ids;
  // An absent parameter gives null here, so the list is effectively required.
  if (!refs.is_array() || refs.empty()) {
    reject(std::string(name) + " must be a non-empty JSON array of {userSearchEngineID}");
    return ids;
  }
  for (const auto& ref : refs) {
    // Each element must be an object whose userSearchEngineID is a positive integer or a string of
    // digits: [{"userSearchEngineID":"42"},{"userSearchEngineID":7}] gives [42, 7], while 7.0 or
    // -1 rejects the whole list.
    const auto* idValue = ref.is_object() && ref.contains("userSearchEngineID") ? &ref["userSearchEngineID"] : nullptr;
    std::optional<std::int64_t> parsed;
    if (idValue && idValue->is_string()) parsed = parseId(idValue->get<std::string>());
    if (idValue && idValue->is_number_integer()) parsed = idValue->get<std::int64_t>();
    if (!parsed || *parsed <= 0) {
      reject(std::string(name) + " holds an invalid card reference");
      return {};
    }
    ids.push_back(*parsed);
  }
  return ids;
}

}  // namespace vantu::http
