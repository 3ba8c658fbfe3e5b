// The public page of a share, for people without the app: the shared card's article (cleaned as
// exports are) with the marks the share shows, or the one shared mark; and an "Open in Vantu"
// hand-over link for those who have it. Static HTML: no scripts, no referrer, images only from
// the service, so a reader's visit tells no other site anything.
#include <string>

#include <httplib.h>

#include "api/backend.h"
#include "api/shared_items.h"
#include "http/html_escape.h"
#include "http/html_page.h"
#include "http/server.h"
#include "store/shares.h"
#include "transfer/html_render.h"

namespace vantu::api {
namespace {

// Mark bar colours by colour type, as the client's preview draws them.
constexpr const char* kMarkStyles =
    "<style>.author{color:#646a73}.open{display:inline-block;margin:8px 0 24px;padding:8px 16px;border-radius:6px;"
    "background:#3451f6;color:#fff;text-decoration:none}article{max-width:720px;background:#fff;padding:24px;"
    "border-radius:8px}article img{max-width:100%}.marks{list-style:none;padding:0;max-width:720px}"
    ".mark{border-left:6px solid #ffd845;background:#fff;margin:0 0 12px;padding:8px 12px;border-radius:4px}"
    ".mark p{margin:4px 0}.mark mark{background:#ffd845;color:inherit}.c2{border-color:#a1eb7d}"
    ".c2 mark{background:#a1eb7d}.c3{border-color:#a3c8ff}.c3 mark{background:#a3c8ff}.c4{border-color:#ffadc4}"
    ".c4 mark{background:#ffadc4}.c5{border-color:#cdb5ff}.c5 mark{background:#cdb5ff}</style>";

std::string colourClass(int colorType) {
  return colorType >= 2 && colorType <= 5 ? " c" + std::to_string(colorType) : "";
}

bool webAddress(const std::string& url) { return url.starts_with("https://") || url.starts_with("http://"); }

std::string markItem(const store::Mark& mark) {
  std::string html = "<li class=\"mark" + colourClass(mark.colorType) + "\">";
  if (mark.type == 1 && webAddress(mark.url))
    html += "<p><img alt=\"\" src=\"" + http::escapeHtml(mark.url) + "\"></p>";
  else
    html += "<p><mark>" + http::escapeHtml(mark.text) + "</mark></p>";
  if (mark.noteText && !mark.noteText->empty())
    html += "<p class=\"note\">" + http::escapeHtml(*mark.noteText) + "</p>";
  return html + "</li>";
}

std::string sourceLink(const store::Card& card) {
  if (!webAddress(card.targetUrl)) return "";
  return "<p class=\"note\"><a href=\"" + http::escapeHtml(card.targetUrl) + "\" rel=\"noopener noreferrer\">" +
         http::escapeHtml(card.targetUrl) + "</a></p>";
}

std::string pageBody(Backend& backend, const store::Share& share, const SharedItem& item) {
  std::string body = kMarkStyles;
  body += "<p class=\"author\">" + http::escapeHtml(authorName(backend, share.userId)) + " is sharing with you</p>";
  body += "<a class=\"open\" href=\"vantu://unishare?name=" + http::escapeHtml(share.name) + "\">Open in Vantu</a>";
  if (item.mark) {
    body += "<ul class=\"marks\">" + markItem(*item.mark) + "</ul>";
    body += "<p class=\"note\">From " + http::escapeHtml(item.card.title) + "</p>" + sourceLink(item.card);
    return body;
  }
  body += sourceLink(item.card);
  const auto marks = visibleMarks(backend, share, item.card.id);
  if (!marks.empty()) {
    body += "<h2>Highlights</h2><ul class=\"marks\">";
    for (const auto& mark : marks) body += markItem(mark);
    body += "</ul>";
  }
  const std::string article = transfer::renderHtml(item.card.content, transfer::TextForm::SafeHtml);
  if (!article.empty()) body += "<article>" + article + "</article>";
  return body;
}

}  // namespace

void registerSharePage(http::Server& server, Backend& backend) {
  server.onGet(std::string(kSharePagePath) + "([A-Za-z0-9_-]{1,64})",
               [&backend](const httplib::Request& req, httplib::Response& res) {
                 auto share = store::shareByName(backend.db, req.matches[1].str());
                 auto item = share ? sharedItem(backend, *share) : std::nullopt;
                 // Unknown, cancelled and emptied shares read alike, so a name reveals nothing.
                 if (!item) {
                   http::sendHtmlPage(res, 404, "Share Canceled",
                                      "<p>Content sharing canceled</p><p class=\"note\">The owner has stopped "
                                      "sharing this item, or it no longer exists.</p>");
                   return;
                 }
                 const std::string title = item->card.title.empty() ? "Vantu" : item->card.title;
                 http::sendHtmlPage(res, 200, title, pageBody(backend, *share, *item), "", true);
               });
}

}  // namespace vantu::api
