/*
 * Persists window states keyed by label as one JSON object. load keeps only well-formed entries
 * with a positive size. put and get work on an in-memory map, and save writes the whole map
 * through a temporary file that is renamed over the target.
 */
#include "window/window_state.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <system_error>

namespace vantu::shell {
namespace {

using nlohmann::json;

// A missing key or a value of the wrong type makes at() or get() throw json::exception. That is
// turned into nullopt, so one bad entry never aborts loading.
std::optional<WindowState> from_json(const json& j) {
  if (!j.is_object()) return std::nullopt;
  try {
    return WindowState{
        .width = j.at("width").get<int>(),
        .height = j.at("height").get<int>(),
        .x = j.at("x").get<int>(),
        .y = j.at("y").get<int>(),
        .maximized = j.at("maximized").get<bool>(),
        .visible = j.at("visible").get<bool>(),
        .decorated = j.at("decorated").get<bool>(),
        .fullscreen = j.at("fullscreen").get<bool>(),
    };
  } catch (const json::exception&) {
    return std::nullopt;
  }
}

json to_json(const WindowState& s) {
  return {{"width", s.width},
          {"height", s.height},
          {"x", s.x},
          {"y", s.y},
          {"maximized", s.maximized},
          {"visible", s.visible},
          {"decorated", s.decorated},
          {"fullscreen", s.fullscreen}};
}

}  // namespace

WindowStateCache WindowStateCache::load(const std::filesystem::path& file) {
  WindowStateCache cache;
  std::ifstream in(file);
  if (!in) return cache;
  // With exceptions off, malformed JSON parses to a discarded value, which fails the object check
  // below.
  json doc = json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) {
    spdlog::warn("Ignoring unreadable window state in {}", file.string());
    return cache;
  }
  for (const auto& [label, value] : doc.items()) {
    auto state = from_json(value);
    // Width and height must both be positive. A width of 0 drops the entry, while x and y may be
    // negative.
    if (state && state->width > 0 && state->height > 0)
      cache.states_[label] = *state;
    else
      spdlog::warn("Ignoring malformed window state for \"{}\"", label);
  }
  return cache;
}

std::optional<WindowState> WindowStateCache::get(const std::string& label) const {
  auto it = states_.find(label);
  if (it == states_.end()) return std::nullopt;
  return it->second;
}

// Storing under an existing label replaces that entry.
void WindowStateCache::put(const std::string& label, const WindowState& state) { states_[label] = state; }

bool WindowStateCache::save(const std::filesystem::path& file) const {
  std::error_code ec;
  // A failure to create the directory is not reported here. It surfaces when the file cannot be
  // opened for writing.
  std::filesystem::create_directories(file.parent_path(), ec);
  json doc = json::object();
  for (const auto& [label, state] : states_) doc[label] = to_json(state);
  // Write beside and rename, so a crash mid-write never leaves a half file.
  auto tmp = file;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    // Returns false if the temporary file cannot be opened or written. The stream closes at the
    // end of the block, before the rename.
    if (!(out << doc.dump(2) << '\n')) return false;
  }
  // rename replaces any existing file, and its error code alone decides the result.
  std::filesystem::rename(tmp, file, ec);
  return !ec;
}

}  // namespace vantu::shell
