/*
 * Checks service origins and keeps the user's remote-library choice as one JSON file holding
 * serviceOrigin and socketOrigin. remote() reads and validates it, treating a missing, unparsable
 * or malformed file as no choice; connect() writes it through a temporary file and a rename;
 * useLocal() deletes it.
 */
#include "app/library_choice.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <regex>
#include <system_error>

#include <nlohmann/json.hpp>

namespace vantu::shell {

bool isServiceOrigin(std::string_view text) {
  static const std::regex kOrigin(
      R"(^https?://[A-Za-z0-9.\-]+(:[0-9]{1,5})?$|^https?://\[[0-9A-Fa-f:]+\](:[0-9]{1,5})?$)");
  return std::regex_match(text.begin(), text.end(), kOrigin);
}

std::optional<RemoteLibrary> LibraryChoice::remote() const {
  std::ifstream in(file_);
  if (!in) return std::nullopt;
  // Without exceptions bad JSON parses to a discarded value, which then fails the object check
  // below.
  const auto saved = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (!saved.is_object() || !saved.contains("serviceOrigin") || !saved["serviceOrigin"].is_string() ||
      !saved.contains("socketOrigin") || !saved["socketOrigin"].is_string()) {
    spdlog::warn("Ignoring the library choice in {}: it is not one", file_.string());
    return std::nullopt;
  }
  RemoteLibrary library{saved["serviceOrigin"].get<std::string>(), saved["socketOrigin"].get<std::string>()};
  if (!isServiceOrigin(library.serviceOrigin) || !isServiceOrigin(library.socketOrigin)) {
    spdlog::warn("Ignoring the library choice in {}: its addresses are not origins", file_.string());
    return std::nullopt;
  }
  return library;
}

bool LibraryChoice::connect(const RemoteLibrary& library) const {
  std::error_code ec;
  // A failure to create the folder is not reported here; the write below then fails and returns
  // false instead.
  std::filesystem::create_directories(file_.parent_path(), ec);
  // Written aside and renamed over, so a crash leaves the old choice or the new one.
  const auto written = std::filesystem::path(file_).concat(".new");
  {
    std::ofstream out(written, std::ios::trunc);
    out << nlohmann::json{{"serviceOrigin", library.serviceOrigin}, {"socketOrigin", library.socketOrigin}}.dump()
        << "\n";
    if (!out.flush()) return false;
  }
  std::filesystem::rename(written, file_, ec);
  return !ec;
}

bool LibraryChoice::useLocal() const {
  std::error_code ec;
  // Removing a file that is absent is not an error, so forgetting a choice that was never made
  // succeeds.
  std::filesystem::remove(file_, ec);
  return !ec;
}

}  // namespace vantu::shell
