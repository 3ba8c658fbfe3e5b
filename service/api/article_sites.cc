// Parsing site lists: the sites always (allow) or never parsed as articles.
#include <cctype>

#include "api/backend.h"
#include "store/article_sites.h"

namespace vantu::api {
namespace {

using http::Access;
using http::Call;
using http::Code;
using http::fail;
using http::ok;
using http::Outcome;
using nlohmann::json;

// kHostLimit bounds the host name alone, without the scheme or the port.
constexpr std::size_t kUrlLimit = 2048;
constexpr std::size_t kHostLimit = 253;

// An http(s) address with a plausible host name (letters, digits, "-", "." and
// an optional port); for a whole domain only the host, lower-cased, is kept.
std::optional<std::string> siteUrl(const std::string& url, int type) {
  // Scheme and host are checked on a lower-cased copy. tolower maps byte to byte, so positions in
  // lower and url line up.
  std::string lower = url;
  for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::size_t start = 0;
  if (lower.starts_with("https://"))
    start = 8;
  else if (lower.starts_with("http://"))
    start = 7;
  else
    return std::nullopt;
  // The host ends at the first "/", "?" or "#" after the scheme, or at the end of the URL.
  const auto end = std::min(url.find_first_of("/?#", start), url.size());
  const auto host = lower.substr(start, end - start);
  const auto port = host.find(':');
  const auto name = host.substr(0, port);
  if (name.empty() || name.size() > kHostLimit || name.front() == '.' || name.back() == '.' ||
      name.find("..") != std::string::npos) {
    return std::nullopt;
  }
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return std::nullopt;
  // A port after ":" must be 1 to 5 digits, and the host name before it has already been checked.
  if (port != std::string::npos) {
    const auto digits = host.substr(port + 1);
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
  }
  if (url.find_first_of(" \t\r\n") != std::string::npos) return std::nullopt;
  if (type == 1) return lower.substr(0, start) + name;
  return lower.substr(0, end) + url.substr(end);
}

json siteJson(const store::ArticleSite& site) {
  // The id is sent as a string, and the time goes through store::wireTime.
  return {{"id", std::to_string(site.id)},
          {"type", site.type},
          {"url", site.url},
          {"allow", site.allow},
          {"createTime", store::wireTime(site.createTime)}};
}

}  // namespace

void registerArticleSites(http::Router& router, Backend& backend) {
  router.get("/articleSite/list", Access::Session, [&backend](Call& call) -> Outcome {
    const auto allow = call.params.flag("allow");
    // allow has no default, so a missing or unreadable flag is rejected.
    if (!allow) call.params.reject("allow must be true or false");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    json list = json::array();
    for (const auto& site : store::listArticleSites(backend.db, call.session.userId, *allow))
      list.push_back(siteJson(site));
    return ok(std::move(list));
  });

  router.post("/articleSite/new", Access::Session, [&backend](Call& call) -> Outcome {
    auto& p = call.params;
    store::ArticleSite site;
    // When integer yields no value, type becomes 0 and is rejected below. That check runs together
    // with the other parameter problems, before the URL is examined.
    site.type = static_cast<int>(p.integer("type", 1, 2).value_or(0));
    const auto url = p.required("url", kUrlLimit);
    const auto allow = p.flag("allow");
    if (site.type == 0) p.reject("type must be 1 or 2");
    if (!allow) p.reject("allow must be true or false");
    if (auto f = p.failure()) return std::unexpected(*f);
    auto checked = siteUrl(url, site.type);
    if (!checked) return fail(Code::BadRequest, "url must be an http or https address");
    site.url = *checked;
    site.allow = *allow;
    return ok(siteJson(store::addArticleSite(backend.db, call.session.userId, site)));
  });

  router.post("/articleSite/delete/{id}", Access::Session, [&backend](Call& call) -> Outcome {
    // Passes the session's user along with the id, and a false result is reported as NotFound.
    if (!store::deleteArticleSite(backend.db, call.session.userId, call.pathId))
      return fail(Code::NotFound, "Site not found");
    return ok();
  });
}

}  // namespace vantu::api
