/*
 * Talks to the Notion REST API for the sync: builds the OAuth authorize address, trades a code for
 * a token, lists the databases shared with the integration, reads a database's title and url
 * properties into a NotionShape, and creates or archives pages. notionPage turns a sync item into
 * a page body whose title, url and blocks stay within Notion's per-text and per-request limits,
 * through richText and addBlocks. Requests go through api_, most with the headers from headers,
 * and failures come back as message strings.
 */
#include "sync/notion_api.h"

#include <algorithm>
#include <cctype>

#include "files/signer.h"
#include "http/params.h"
#include "http/url_text.h"

namespace vantu::sync {
namespace {

// The API version whose wire format is written here.
constexpr const char* kNotionVersion = "2022-06-28";
// Notion refuses a text object over 2 000 characters and more than 100 blocks in one request.
constexpr std::size_t kMaxTextChars = 2000;
constexpr std::size_t kMaxBlocks = 100;
// Caps the database search at 20 requests of up to 100 results each.
constexpr int kMaxSearchPages = 20;

// Text objects of at most kMaxTextChars characters each.
json richText(std::string_view text) {
  json parts = json::array();
  while (!text.empty()) {
    // Each piece holds at most kMaxTextChars characters as http::firstChars cuts them, so a long
    // line becomes several text objects inside one block.
    const auto piece = http::firstChars(text, kMaxTextChars);
    parts.push_back({{"type", "text"}, {"text", {{"content", std::string(piece)}}}});
    text.remove_prefix(piece.size());
  }
  return parts;
}

// Blocks of one type ("paragraph", "quote") for a text, one per paragraph of it.
void addBlocks(json& blocks, const char* type, const std::string& text) {
  std::size_t start = 0;
  // Each line holding something besides spaces, tabs or carriage returns becomes one block, and
  // blank lines are dropped. start <= size lets a last line without a newline through, and an
  // empty text ends after one empty pass. The cap is checked on the shared array, so kMaxBlocks
  // limits all calls on it together.
  while (start <= text.size() && blocks.size() < kMaxBlocks) {
    const auto end = std::min(text.find('\n', start), text.size());
    const auto line = std::string_view(text).substr(start, end - start);
    if (line.find_first_not_of(" \t\r") != std::string_view::npos) {
      blocks.push_back({{"object", "block"}, {"type", type}, {type, {{"rich_text", richText(line)}}}});
    }
    // Past a last line without a newline, end is size, so start becomes size + 1 and the loop
    // stops.
    start = end + 1;
  }
}

std::string plainText(const json& richTexts) {
  std::string text;
  if (!richTexts.is_array()) return text;
  // Joins the plain_text of every part; a non-array gives an empty string.
  for (const auto& part : richTexts) text += stringField(part, "plain_text");
  return text;
}

}  // namespace

std::optional<std::string> notionToken(const auth::Sealer& sealer, const store::NotionSync& connection) {
  // No stored token, or one the sealer cannot open, both answer nullopt.
  if (connection.sealedToken.empty()) return std::nullopt;
  auto token = sealer.open(connection.sealedToken);
  if (!token) return std::nullopt;
  return *token;
}

bool validNotionId(std::string_view id) {
  const auto digits = std::ranges::count_if(id, [](unsigned char c) { return std::isxdigit(c) != 0; });
  const bool onlyDigitsAndDashes =
      std::ranges::all_of(id, [](unsigned char c) { return std::isxdigit(c) != 0 || c == '-'; });
  // Accepts 32 hex digits with dashes anywhere and at most 36 characters in all, so the dashed and
  // undashed forms both pass; ids are placed into request paths, and only such ids get there.
  return onlyDigitsAndDashes && digits == 32 && id.size() <= 36;
}

json notionPage(const std::string& databaseId, const NotionShape& shape, const store::SyncItem& item) {
  json properties;
  // An empty title is sent as "Untitled".
  properties[shape.titleProperty] = {{"title", richText(item.title.empty() ? "Untitled" : item.title)}};
  const bool webAddress = item.url.starts_with("http://") || item.url.starts_with("https://");
  // The url is set only for an http or https address within the text limit and only when the
  // database has a url property; otherwise it is left out.
  if (!shape.urlProperty.empty() && webAddress && item.url.size() <= kMaxTextChars) {
    properties[shape.urlProperty] = {{"url", item.url}};
  }
  json blocks = json::array();
  // A mark's quote blocks are added before its note, so under the block cap the quoted text comes
  // first.
  if (item.kind == "mark") {
    addBlocks(blocks, "quote", item.body);
    addBlocks(blocks, "paragraph", item.note);
  } else {
    addBlocks(blocks, "paragraph", item.body);
  }
  return {{"parent", {{"database_id", databaseId}}}, {"properties", properties}, {"children", blocks}};
}

NotionApi::NotionApi(NotionSettings settings) : settings_(std::move(settings)), api_("Notion", settings_.api) {}

std::vector<std::string> NotionApi::headers(const std::string& token) const {
  return {"Authorization: Bearer " + token, std::string("Notion-Version: ") + kNotionVersion};
}

std::string NotionApi::authorizeUrl(const std::string& state) const {
  std::string address = settings_.api;
  while (address.ends_with('/')) address.pop_back();
  return address + "/v1/oauth/authorize?client_id=" + http::encodeQueryParam(settings_.clientId) +
         "&response_type=code&owner=user&redirect_uri=" + http::encodeQueryParam(settings_.redirectUri) +
         "&state=" + http::encodeQueryParam(state);
}

std::expected<NotionGrant, std::string> NotionApi::exchangeCode(const std::string& code) const {
  auto reply =
      api_.call({"POST",
                 "/v1/oauth/token",
                 json{{"grant_type", "authorization_code"}, {"code", code}, {"redirect_uri", settings_.redirectUri}},
                 {"Authorization: Basic " + files::base64(settings_.clientId + ":" + settings_.clientSecret),
                  std::string("Notion-Version: ") + kNotionVersion}});
  if (!reply) return std::unexpected(reply.error());
  if (!reply->ok()) return std::unexpected(api_.failure(*reply));
  NotionGrant grant{stringField(reply->body, "access_token"), stringField(reply->body, "workspace_name")};
  if (grant.accessToken.empty()) return std::unexpected("Notion sent no access token.");
  // A grant without a workspace name is shown as "Notion".
  if (grant.workspaceName.empty()) grant.workspaceName = "Notion";
  return grant;
}

std::expected<std::vector<NotionDatabase>, std::string> NotionApi::databases(const std::string& token) const {
  std::vector<NotionDatabase> list;
  json query{{"filter", {{"property", "object"}, {"value", "database"}}}, {"page_size", 100}};
  for (int page = 0; page < kMaxSearchPages; ++page) {
    auto reply = api_.call({"POST", "/v1/search", query, headers(token)});
    if (!reply) return std::unexpected(reply.error());
    if (!reply->ok()) return std::unexpected(api_.failure(*reply));
    // A non-object body or a missing results field gives no entries for this page.
    const auto& results = reply->body.is_object() ? reply->body.value("results", json::array()) : json::array();
    for (const auto& database : results) {
      const std::string id = stringField(database, "id");
      // Entries whose id fails validNotionId are skipped, so every listed id can later go into a
      // request path.
      if (!validNotionId(id)) continue;
      const std::string name = plainText(database.value("title", json::array()));
      list.push_back({id, name.empty() ? "Untitled" : name});
    }
    const std::string next = stringField(reply->body, "next_cursor");
    // Paging stops when Notion reports no more results or sends no cursor; otherwise the next
    // request carries start_cursor.
    if (!reply->body.value("has_more", false) || next.empty()) break;
    query["start_cursor"] = next;
  }
  return list;
}

std::expected<NotionShape, std::string> NotionApi::shape(const std::string& token, const std::string& databaseId,
                                                         work::WorkQueue* queue) const {
  if (!validNotionId(databaseId)) return std::unexpected("Notion has no such database.");
  auto reply = api_.call({"GET", "/v1/databases/" + databaseId, std::nullopt, headers(token)}, queue);
  if (!reply) return std::unexpected(reply.error());
  // A 404 gets its own message, since the database was deleted or unshared.
  if (reply->status == 404) return std::unexpected("The Notion database is gone or no longer shared with Vantu.");
  if (!reply->ok()) return std::unexpected(api_.failure(*reply));
  NotionShape shape;
  const auto properties = reply->body.is_object() ? reply->body.value("properties", json::object()) : json::object();
  for (const auto& [name, property] : properties.items()) {
    const std::string type = stringField(property, "type");
    // If several properties have the title type, the last one iterated wins, whereas the url
    // property is the first one found.
    if (type == "title") shape.titleProperty = name;
    if (type == "url" && shape.urlProperty.empty()) shape.urlProperty = name;
  }
  if (shape.titleProperty.empty()) return std::unexpected("The Notion database has no title property.");
  return shape;
}

std::expected<std::string, std::string> NotionApi::createPage(const std::string& token, const std::string& databaseId,
                                                              const NotionShape& shape, const store::SyncItem& item,
                                                              work::WorkQueue* queue) const {
  auto reply = api_.call({"POST", "/v1/pages", notionPage(databaseId, shape, item), headers(token)}, queue);
  if (!reply) return std::unexpected(reply.error());
  if (!reply->ok()) return std::unexpected(api_.failure(*reply));
  std::string id = stringField(reply->body, "id");
  if (id.empty()) return std::unexpected("Notion sent no page id.");
  return id;
}

std::expected<void, std::string> NotionApi::archivePage(const std::string& token, const std::string& pageId,
                                                        work::WorkQueue* queue) const {
  // An id failing the check is answered as success without a request.
  if (!validNotionId(pageId)) return {};  // never one of ours
  auto reply = api_.call({"PATCH", "/v1/pages/" + pageId, json{{"archived", true}}, headers(token)}, queue);
  if (!reply) return std::unexpected(reply.error());
  // A 404 counts as archived, since the page is already gone.
  if (!reply->ok() && reply->status != 404) return std::unexpected(api_.failure(*reply));
  return {};
}

}  // namespace vantu::sync
