/*
 * Turns a synced mark into the JSON of a Readwise highlight, trimmed to Readwise's field limits,
 * and makes the token-authorised calls of ReadwiseApi through one WebApi. tokenValid separates a
 * token Readwise rejects (false) from a call that failed (an error). sendHighlights posts a list
 * of highlights and collects the ids Readwise reports back. deleteHighlight removes one of those
 * ids again and treats a 404 as done.
 */
#include "sync/readwise_api.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "http/params.h"

namespace vantu::sync {
namespace {

// Readwise's limits on a highlight's fields, in characters.
constexpr std::size_t kMaxText = 8191;
constexpr std::size_t kMaxTitle = 511;
constexpr std::size_t kMaxUrl = 2047;

std::string authorisation(const std::string& token) { return "Authorization: Token " + token; }

std::string cut(std::string_view text, std::size_t chars) { return std::string(http::firstChars(text, chars)); }

// Milliseconds are truncated to whole seconds and printed in UTC, so 1500 ms gives
// 1970-01-01T00:00:01Z; the length strftime returns sizes the string, so the unused rest of the
// buffer is never copied.
std::string isoTime(std::int64_t ms) {
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  return {text, std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc)};
}

}  // namespace

std::optional<json> readwiseHighlight(const store::SyncItem& mark) {
  // A body made only of spaces, tabs or line breaks counts as no text, and such a mark yields no
  // highlight.
  if (mark.body.find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
  json highlight{{"text", cut(mark.body, kMaxText)},
                 {"title", cut(mark.title.empty() ? "Untitled" : mark.title, kMaxTitle)},
                 {"source_type", "vantu"},
                 {"category", "articles"},
                 {"highlighted_at", isoTime(mark.updateTime)}};
  if (!mark.note.empty()) highlight["note"] = cut(mark.note, kMaxText);
  const bool webAddress = mark.url.starts_with("http://") || mark.url.starts_with("https://");
  // Only an http or https address within kMaxUrl is sent; a mark with any other address is still
  // sent, just without a source URL.
  if (webAddress && mark.url.size() <= kMaxUrl) highlight["source_url"] = mark.url;
  return highlight;
}

ReadwiseApi::ReadwiseApi(std::string address) : api_("Readwise", std::move(address)) {}

std::expected<bool, std::string> ReadwiseApi::tokenValid(const std::string& token) const {
  auto reply = api_.call({"GET", "/api/v2/auth/", std::nullopt, {authorisation(token)}});
  if (!reply) return std::unexpected(reply.error());
  if (reply->status == 401 || reply->status == 403) return false;
  if (!reply->ok()) return std::unexpected(api_.failure(*reply));
  return true;
}

std::expected<std::vector<std::string>, std::string> ReadwiseApi::sendHighlights(const std::string& token,
                                                                                 const std::vector<json>& highlights,
                                                                                 work::WorkQueue* queue) const {
  auto reply =
      api_.call({"POST", "/api/v2/highlights/", json{{"highlights", highlights}}, {authorisation(token)}}, queue);
  if (!reply) return std::unexpected(reply.error());
  if (!reply->ok()) return std::unexpected(api_.failure(*reply));
  // One entry per book, each naming the highlights it made or updated.
  std::vector<std::string> ids;
  // A successful reply without an array body yields an empty id list rather than an error; entries
  // and ids of any other shape are skipped.
  if (!reply->body.is_array()) return ids;
  for (const auto& book : reply->body) {
    if (!book.is_object() || !book.contains("modified_highlights") || !book["modified_highlights"].is_array()) continue;
    for (const auto& id : book["modified_highlights"]) {
      if (id.is_number_integer()) ids.push_back(std::to_string(id.get<std::int64_t>()));
    }
  }
  return ids;
}

std::expected<void, std::string> ReadwiseApi::deleteHighlight(const std::string& token, const std::string& id,
                                                              work::WorkQueue* queue) const {
  // Only an all-digit id is put into the path; an empty or other id is treated as already deleted,
  // and no call is made.
  if (id.empty() || !std::ranges::all_of(id, [](unsigned char c) { return std::isdigit(c) != 0; })) return {};
  auto reply = api_.call({"DELETE", "/api/v2/highlights/" + id + "/", std::nullopt, {authorisation(token)}}, queue);
  if (!reply) return std::unexpected(reply.error());
  if (!reply->ok() && reply->status != 404) return std::unexpected(api_.failure(*reply));
  return {};
}

}  // namespace vantu::sync
