/*
 * Gathers a page's title, byline, excerpt, site name, publication date, lead image and language
 * from meta tags, JSON-LD and a few elements. readMetadata fills Metadata from JSON-LD first, then
 * meta values override the title and fill the other fields only where JSON-LD left them empty. The
 * title falls back further to the title element without its site suffix and then the first h1; the
 * date falls back to the first time element. Values are whitespace-collapsed as they are read.
 */
#include "parse/metadata.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "parse/address.h"
#include "text/ascii.h"

namespace vantu::parse {
namespace {

// <meta> values by lower-case name or property; the first of each wins.
std::map<std::string, std::string> metaValues(Node& document) {
  // A map keyed by name; emplace leaves an existing key untouched, which is what makes the first
  // meta win.
  std::map<std::string, std::string> values;
  for (Node* meta : elementsByTag(document, "meta")) {
    const std::string content = collapseSpace(meta->attr("content"));
    if (content.empty()) continue;
    // The content is stored under the names found in each of these four attributes, so
    // name="description" and itemprop="description" both fill the key "description".
    for (const char* key : {"property", "name", "itemprop", "http-equiv"}) {
      // A property may list several names ("og:title twitter:title").
      std::string names = ascii::lower(meta->attr(key));
      std::size_t start = 0;
      while (start < names.size()) {
        std::size_t end = names.find(' ', start);
        if (end == std::string::npos) end = names.size();
        // Empty pieces from doubled spaces are skipped; e.g. "og:title  twitter:title" gives
        // exactly two keys.
        if (end > start) values.emplace(names.substr(start, end - start), content);
        start = end + 1;
      }
    }
  }
  return values;
}

// Keys are tried in the given priority order, and empty values are passed over.
std::string firstOf(const std::map<std::string, std::string>& values, std::initializer_list<const char*> keys) {
  for (const char* key : keys) {
    if (auto it = values.find(key); it != values.end() && !it->second.empty()) return it->second;
  }
  return "";
}

// Flattens a JSON-LD value to text: strings collapsed, objects by their name, arrays joined with
// ", "; e.g. an author list of objects named A and B gives "A, B". Numbers, booleans and objects
// without a name give "".
std::string jsonText(const nlohmann::json& value) {
  if (value.is_string()) return collapseSpace(value.get<std::string>());
  if (value.is_object() && value.contains("name")) return jsonText(value["name"]);
  if (value.is_array()) {
    std::string joined;
    for (const auto& item : value) {
      const std::string one = jsonText(item);
      if (one.empty()) continue;
      joined += joined.empty() ? one : ", " + one;
    }
    return joined;
  }
  return "";
}

// Article fields from JSON-LD blocks describing an article-like thing.
void readJsonLd(Node& document, Metadata& out) {
  for (Node* script : elementsByTag(document, "script")) {
    // Only scripts whose type, lower-cased, is exactly application/ld+json are read.
    if (ascii::lower(script->attr("type")) != "application/ld+json") continue;
    std::string text;
    for (const auto& child : script->children) text += child->text;
    // Parsed without exceptions: invalid JSON yields a discarded value and the block is skipped.
    auto data = nlohmann::json::parse(text, nullptr, false);
    if (data.is_discarded()) continue;
    std::vector<nlohmann::json> items;
    // A top-level array, an @graph list and a single value are all read as a list of items.
    if (data.is_array())
      items.assign(data.begin(), data.end());
    else if (data.is_object() && data.contains("@graph") && data["@graph"].is_array())
      items.assign(data["@graph"].begin(), data["@graph"].end());
    else
      items.push_back(data);
    for (const auto& item : items) {
      if (!item.is_object()) continue;
      const std::string type = item.contains("@type") ? jsonText(item["@type"]) : "";
      // A substring test on the flattened @type, so NewsArticle, BlogPosting and a type list that
      // includes Article all pass.
      if (type.find("Article") == std::string::npos && type.find("Posting") == std::string::npos &&
          type.find("Report") == std::string::npos) {
        continue;
      }
      // For each field the first matching item that has it wins, across all blocks.
      if (out.title.empty() && item.contains("headline")) out.title = jsonText(item["headline"]);
      if (out.byline.empty() && item.contains("author")) out.byline = jsonText(item["author"]);
      if (out.published.empty() && item.contains("datePublished")) out.published = jsonText(item["datePublished"]);
      if (out.excerpt.empty() && item.contains("description")) out.excerpt = jsonText(item["description"]);
      if (out.siteName.empty() && item.contains("publisher")) out.siteName = jsonText(item["publisher"]);
    }
  }
}

// "Headline | Site" or "Headline - Site": the headline, when what is left is long enough.
std::string withoutSiteSuffix(const std::string& title) {
  // Separators are tried in this order, each at its last occurrence, and the first one leaving a
  // long enough head wins. Example: "Ten things to know about rust | Example" keeps the six-word
  // head, while "Home | Example" keeps the whole title because "Home" is one word of four
  // characters.
  for (std::string_view separator : {" | ", " - ", " – ", " — ", " :: ", " » ", "_"}) {
    const auto at = title.rfind(separator);
    if (at == std::string::npos || at == 0) continue;
    std::string head = title.substr(0, at);
    const auto words = std::count(head.begin(), head.end(), ' ') + 1;
    if (words >= 4 || head.size() >= 24) return head;
  }
  return title;
}

}  // namespace

Metadata readMetadata(Node& document, const std::string& url) {
  Metadata out;
  const auto meta = metaValues(document);
  readJsonLd(document, out);
  // The meta title outranks JSON-LD's headline although JSON-LD was read first.
  std::string title = firstOf(meta, {"og:title", "twitter:title", "dc.title", "headline", "title"});
  if (title.empty()) title = out.title;  // JSON-LD's headline
  if (title.empty()) {
    if (Node* element = firstByTag(document, "title")) title = withoutSiteSuffix(textOf(*element));
  }
  if (title.empty()) {
    if (Node* heading = firstByTag(document, "h1")) title = textOf(*heading);
  }
  if (!title.empty()) out.title = title;
  if (out.byline.empty())
    out.byline = firstOf(meta, {"author", "article:author", "dc.creator", "byl", "parsely-author", "sailthru.author"});
  // Applied after both sources, so a link from JSON-LD or from meta is dropped alike.
  if (out.byline.starts_with("http")) out.byline.clear();  // a profile address, not a name
  if (out.excerpt.empty())
    out.excerpt = firstOf(meta, {"og:description", "description", "twitter:description", "dc.description"});
  if (out.siteName.empty()) out.siteName = firstOf(meta, {"og:site_name", "application-name", "twitter:site"});
  if (out.published.empty()) {
    out.published = firstOf(meta, {"article:published_time", "datepublished", "date", "dc.date", "pubdate",
                                   "publish-date", "parsely-pub-date", "sailthru.date"});
  }
  if (out.published.empty()) {
    // The first time element anywhere in the document, and only its datetime attribute.
    if (Node* time = firstByTag(document, "time")) out.published = collapseSpace(time->attr("datetime"));
  }
  const std::string image =
      firstOf(meta, {"og:image", "og:image:url", "og:image:secure_url", "twitter:image", "twitter:image:src", "image"});
  if (!image.empty()) out.leadImage = absoluteUrl(url, image);
  if (Node* html = firstByTag(document, "html")) out.lang = collapseSpace(html->attr("lang"));
  if (out.lang.empty()) out.lang = firstOf(meta, {"content-language", "og:locale", "language"});
  // Locale forms such as en_US become en-US.
  std::replace(out.lang.begin(), out.lang.end(), '_', '-');
  return out;
}

}  // namespace vantu::parse
