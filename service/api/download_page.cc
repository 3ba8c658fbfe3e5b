// "/download": where to get the browser extensions and the desktop app. The first-run dialog and
// the settings send users here, in a browser.
#include <string>

#include <httplib.h>

#include "api/backend.h"
#include "api/download_links.h"
#include "http/html_escape.h"
#include "http/html_page.h"
#include "http/server.h"

namespace vantu::api {
namespace {

std::string link(const char* address, const std::string& text) {
  return "<li><a href=\"" + http::escapeHtml(address) + "\" rel=\"noopener\">" + http::escapeHtml(text) + "</a></li>";
}

// The folder the update manifest is published in holds every release's packages.
std::string releaseFolder() {
  const std::string manifest = kUpdateManifestUrl;
  return manifest.substr(0, manifest.rfind('/') + 1);
}

}  // namespace

void registerDownloadPage(http::Server& server) {
  server.onGet("/download", [](const httplib::Request&, httplib::Response& res) {
    const std::string body =
        "<p>Save web pages to Vantu in one click with the browser extension.</p><ul>" +
        link(kChromeExtensionUrl, "Vantu for Chrome") + link(kEdgeExtensionUrl, "Vantu for Edge") +
        link(kFirefoxExtensionUrl, "Vantu for Firefox") + link(kSafariExtensionUrl, "Vantu for Safari") +
        "</ul><p>Vantu Desktop " + http::escapeHtml(kProductVersion) +
        " for Linux: the .deb package and the signed update of each release are published in</p><ul>" +
        link(releaseFolder().c_str(), "the release folder") +
        "</ul><p class=\"note\">An installed desktop app keeps itself up to date.</p>";
    http::sendHtmlPage(res, 200, "Get Vantu", body);
  });
}

}  // namespace vantu::api
