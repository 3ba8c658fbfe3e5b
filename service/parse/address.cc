/*
 * Resolves the addresses found in a page into absolute ones with libcurl's URL parser, and reads
 * schemes and hosts from them. absoluteUrl trims the reference and strips line breaks and tabs. It
 * returns fragment-only and data, mailto, javascript and tel references untouched. For anything
 * else it sets the base and then the reference on one CURLU handle, so the parser resolves the
 * second against the first. baseAddress builds on absoluteUrl, hostOf reuses the same handle
 * pattern, and isSafeLink only reads the scheme.
 */
#include "parse/address.h"

#include <cctype>
#include <memory>

#include <curl/curl.h>

namespace vantu::parse {
namespace {

using Url = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

std::string trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  std::string out;
  // Line breaks and tabs inside an address are ignored by browsers.
  for (char c : text) {
    if (c != '\n' && c != '\r' && c != '\t') out += c;
  }
  return out;
}

std::string lowerScheme(std::string_view address) {
  std::string scheme;
  for (char c : address) {
    if (c == ':') return scheme;
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return "";
    scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return "";
}

}  // namespace

std::string absoluteUrl(const std::string& base, std::string_view reference) {
  const std::string ref = trimmed(reference);
  if (ref.empty() || ref.starts_with('#')) return ref;
  const std::string scheme = lowerScheme(ref);
  if (scheme == "data" || scheme == "mailto" || scheme == "javascript" || scheme == "tel") return ref;
  Url url(curl_url(), &curl_url_cleanup);
  if (!url) return "";
  // An unparsable base leaves only absolute references resolvable.
  if (!base.empty() && curl_url_set(url.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK) {
    // A fresh handle replaces the one left half-set by the failed base.
    url.reset(curl_url());
    if (!url) return "";
  }
  if (curl_url_set(url.get(), CURLUPART_URL, ref.c_str(), CURLU_ALLOW_SPACE) != CURLUE_OK) return "";
  char* text = nullptr;
  if (curl_url_get(url.get(), CURLUPART_URL, &text, 0) != CURLUE_OK || !text) return "";
  std::string out(text);
  curl_free(text);
  return out;
}

std::string baseAddress(const std::string& pageUrl, std::string_view baseHref) {
  if (baseHref.empty()) return pageUrl;
  std::string base = absoluteUrl(pageUrl, baseHref);
  // A base that fails to resolve (empty) or has another scheme falls back to the page address.
  return base.starts_with("http://") || base.starts_with("https://") ? base : pageUrl;
}

bool isSafeLink(std::string_view address) {
  if (address.starts_with('#')) return true;
  const std::string scheme = lowerScheme(address);
  return scheme == "http" || scheme == "https" || scheme == "mailto";
}

std::string hostOf(const std::string& address) {
  Url url(curl_url(), &curl_url_cleanup);
  if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) return "";
  char* host = nullptr;
  if (curl_url_get(url.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK || !host) return "";
  std::string out(host);
  curl_free(host);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace vantu::parse
