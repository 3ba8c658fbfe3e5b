/*
 * Downloads one address into memory with libcurl. download refuses any address that is neither
 * https nor http on loopback, then sets limits on redirects, protocols and stalls. It collects the
 * body through receive, which appends each chunk to a Transfer and enforces request.maxBytes.
 * Failures are checked in a fixed order (size exceeded, transport error, non-2xx status) and each
 * returns its own message.
 */
#include "update/update_download.h"

#include <curl/curl.h>

#include <memory>

#include "app/build_info.h"

namespace vantu::shell {
namespace {

// Shared between download and receive through CURLOPT_WRITEDATA. tooLarge records that receive
// stopped the transfer because of the size cap.
struct Transfer {
  const DownloadRequest* request;
  CURL* curl;
  std::vector<unsigned char> body;
  bool tooLarge = false;
};

size_t receive(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t length = size * count;
  // The cap is checked before appending, so the body never exceeds maxBytes; with maxBytes 0, any
  // non-empty chunk stops the transfer. Returning a count other than `length` makes libcurl abort
  // with a write error.
  if (transfer->body.size() + length > transfer->request->maxBytes) {
    transfer->tooLarge = true;
    return 0;
  }
  transfer->body.insert(transfer->body.end(), data, data + length);
  if (transfer->request->progress) {
    curl_off_t total = 0;
    // libcurl reports -1 when the length was not announced, and that is passed on as 0.
    curl_easy_getinfo(transfer->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    transfer->request->progress(length, total > 0 ? static_cast<std::uint64_t>(total) : 0);
  }
  return length;
}

bool isAllowedAddress(const std::string& url) {
  if (url.starts_with("https://")) return true;
  for (const char* loopback : {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:", "http://localhost/",
                               "http://[::1]:", "http://[::1]/"}) {
    if (url.starts_with(loopback)) return true;
  }
  return false;
}

}  // namespace

std::expected<std::vector<unsigned char>, std::string> download(const DownloadRequest& request) {
  if (!isAllowedAddress(request.url)) return std::unexpected("update addresses must use https: " + request.url);
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) return std::unexpected("cannot start a download");
  Transfer transfer{&request, curl.get(), {}};
  const std::string accept = "Accept: " + request.accept;
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(curl_slist_append(nullptr, accept.c_str()),
                                                                      &curl_slist_free_all);
  const std::string agent = std::string("vantu-desktop-updater/") + buildInfo().version;
  curl_easy_setopt(curl.get(), CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(curl.get(), CURLOPT_USERAGENT, agent.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "https,http");
  curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, 15L);
  // A stalled transfer fails instead of hanging the update for good.
  curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, 60L);
  // Keeps libcurl from using signals for its timeouts, which matters when other threads are
  // running.
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &receive);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &transfer);
  const CURLcode result = curl_easy_perform(curl.get());
  // Checked first because a size abort surfaces from curl_easy_perform as a plain write error.
  if (transfer.tooLarge) return std::unexpected("the download is larger than expected: " + request.url);
  long status = 0;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  if (result != CURLE_OK && result != CURLE_HTTP_RETURNED_ERROR) {
    return std::unexpected(std::string("download failed: ") + curl_easy_strerror(result));
  }
  // For example, a 404 gives "Download request failed with status: 404".
  if (status < 200 || status >= 300) {
    return std::unexpected("Download request failed with status: " + std::to_string(status));
  }
  return std::move(transfer.body);
}

}  // namespace vantu::shell
