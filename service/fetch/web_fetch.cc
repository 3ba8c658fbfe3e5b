/*
 * Implements fetchUrl on a libcurl easy handle whose callbacks share one Transfer record. The
 * open-socket callback checks each resolved address against the request's scope. The write
 * callback checks Content-Type and status on the first chunk, counts bytes against the cap, and
 * either streams them to onBody or keeps them. The progress callback polls cancelled. A callback
 * that stops the transfer leaves a flag, and errorOf reads those flags before libcurl's code.
 */
#include "fetch/web_fetch.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

namespace vantu::fetch {
namespace {

// One libcurl easy handle, cleaned up with its owner.
using Curl = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

// Lives on fetchUrl's stack for one transfer. The flags record which check stopped it, since
// libcurl's result code alone does not say.
struct Transfer {
  CURL* curl = nullptr;
  const FetchRequest* request = nullptr;
  std::string body;
  bool addressRefused = false;
  bool tooLarge = false;
  bool wrongType = false;
  bool typeChecked = false;
  bool badStatus = false;
  bool abandoned = false;
  std::size_t received = 0;
};

using Headers = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

// A null type gives an empty string. For example, "Text/HTML; charset=UTF-8" becomes "text/html":
// parameters are cut at the first ';', trailing spaces are dropped and letters are lowered.
std::string mimeOf(const char* contentType) {
  std::string mime = contentType ? contentType : "";
  mime = mime.substr(0, mime.find(';'));
  while (!mime.empty() && mime.back() == ' ') mime.pop_back();
  for (auto& c : mime) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return mime;
}

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  // Headers are complete by the first body chunk, so Content-Type and status are judged once here;
  // typeChecked keeps later chunks from repeating it.
  if (!transfer->typeChecked) {
    transfer->typeChecked = true;
    if (transfer->request->acceptType) {
      const char* type = nullptr;
      curl_easy_getinfo(transfer->curl, CURLINFO_CONTENT_TYPE, &type);
      if (!transfer->request->acceptType(mimeOf(type))) {
        transfer->wrongType = true;
        return 0;  // aborts the transfer
      }
    }
    // A streamed body is handed on at once, so an error status must stop it before.
    long status = 0;
    curl_easy_getinfo(transfer->curl, CURLINFO_RESPONSE_CODE, &status);
    // Only streamed requests are stopped here on status; a kept body is judged after the transfer.
    if (transfer->request->onBody && !transfer->request->anyStatus && (status < 200 || status >= 300)) {
      transfer->badStatus = true;
      return 0;
    }
  }
  // The count runs across all chunks, so the cap holds however the body is split. With the default
  // 10 MiB, the chunk that takes received past 10485760 stops the transfer.
  transfer->received += n;
  if (transfer->received > transfer->request->maxBytes) {
    transfer->tooLarge = true;
    return 0;
  }
  // A streamed body is passed on and never kept, so the response body stays empty for onBody
  // requests.
  if (transfer->request->onBody) {
    if (transfer->request->onBody(std::string_view(data, n))) return n;
    transfer->abandoned = true;
    return 0;
  }
  transfer->body.append(data, n);
  return n;
}

// libcurl calls this with each resolved address before connecting, redirects included, so the
// scope is judged on the address actually used. Any socket other than an outgoing IP connection is
// refused as well.
curl_socket_t openChecked(void* user, curlsocktype purpose, curl_sockaddr* address) {
  auto* transfer = static_cast<Transfer*>(user);
  const bool allowed = transfer->request->scope == AddressScope::Any || isPublicAddress(&address->addr);
  if (purpose != CURLSOCKTYPE_IPCXN || !allowed) {
    transfer->addressRefused = true;
    return CURL_SOCKET_BAD;
  }
  return ::socket(address->family, address->socktype, address->protocol);
}

// Runs only because CURLOPT_NOPROGRESS is turned off. A non-zero return makes libcurl abort with
// CURLE_ABORTED_BY_CALLBACK, which errorOf reports as Cancelled.
int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* transfer = static_cast<Transfer*>(user);
  return transfer->request->cancelled && transfer->request->cancelled() ? 1 : 0;
}

bool publicV4(std::uint32_t host) {
  struct Range {
    std::uint32_t base;
    int bits;
  };
  static constexpr std::array<Range, 13> kNotPublic{{
      {0x00000000, 8},   // "this" network
      {0x0A000000, 8},   // private
      {0x64400000, 10},  // shared (carrier NAT)
      {0x7F000000, 8},   // loopback
      {0xA9FE0000, 16},  // link-local
      {0xAC100000, 12},  // private
      {0xC0000000, 24},  // protocol assignments
      {0xC0000200, 24},  // documentation
      {0xC0A80000, 16},  // private
      {0xC6120000, 15},  // benchmarking
      {0xC6336400, 24},  // documentation
      {0xCB007100, 24},  // documentation
      {0xE0000000, 3},   // multicast and reserved, up to broadcast
  }};
  for (const auto& range : kNotPublic) {
    const std::uint32_t mask = ~std::uint32_t{0} << (32 - range.bits);
    if ((host & mask) == range.base) return false;
  }
  return true;
}

// Callback flags are read first because a transfer stopped by a callback ends with a code that
// does not tell which check refused it. Both an onBody refusal and a progress abort read as
// Cancelled.
FetchError errorOf(CURLcode code, const Transfer& transfer) {
  if (transfer.wrongType) return FetchError::WrongType;
  if (transfer.badStatus) return FetchError::HttpStatus;
  if (transfer.abandoned) return FetchError::Cancelled;
  if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) return FetchError::TooLarge;
  if (transfer.addressRefused) return FetchError::AddressRefused;
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return FetchError::TimedOut;
    case CURLE_TOO_MANY_REDIRECTS:
      return FetchError::TooManyRedirects;
    case CURLE_ABORTED_BY_CALLBACK:
      return FetchError::Cancelled;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return FetchError::BadAddress;
    default:
      return FetchError::Unreachable;
  }
}

}  // namespace

// For IPv4-mapped and NAT64-prefixed IPv6 addresses, the verdict comes from the embedded last four
// bytes, so an internal IPv4 address is refused in IPv6 form too. Any family other than IPv4 and
// IPv6 is not public.
bool isPublicAddress(const sockaddr* address) {
  if (address->sa_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    return publicV4(ntohl(v4->sin_addr.s_addr));
  }
  if (address->sa_family != AF_INET6) return false;
  const auto& bytes = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr.s6_addr;
  static constexpr unsigned char kMappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  static constexpr unsigned char kNat64Prefix[12] = {0, 0x64, 0xFF, 0x9B, 0, 0, 0, 0, 0, 0, 0, 0};
  if (std::memcmp(bytes, kMappedPrefix, 12) == 0 || std::memcmp(bytes, kNat64Prefix, 12) == 0) {
    std::uint32_t v4 = 0;
    std::memcpy(&v4, bytes + 12, 4);
    return publicV4(ntohl(v4));
  }
  // Matches :: and ::1, which are fifteen zero bytes then 0 or 1. The next tests match fc00::/7,
  // fe80::/10 and ff00::/8.
  const bool unspecifiedOrLoopback =
      std::all_of(bytes, bytes + 15, [](unsigned char b) { return b == 0; }) && bytes[15] <= 1;
  const bool uniqueLocal = (bytes[0] & 0xFE) == 0xFC;
  const bool linkLocal = bytes[0] == 0xFE && (bytes[1] & 0xC0) == 0x80;
  const bool multicast = bytes[0] == 0xFF;
  return !unspecifiedOrLoopback && !uniqueLocal && !linkLocal && !multicast;
}

std::string_view describe(FetchError error) {
  switch (error) {
    case FetchError::BadAddress:
      return "not an http(s) address";
    case FetchError::AddressRefused:
      return "the address is not public and this service does not fetch internal ones";
    case FetchError::Unreachable:
      return "the site cannot be reached";
    case FetchError::TimedOut:
      return "the site did not answer in time";
    case FetchError::TooLarge:
      return "the page is too large";
    case FetchError::TooManyRedirects:
      return "too many redirects";
    case FetchError::HttpStatus:
      return "the site answered with an error status";
    case FetchError::WrongType:
      return "not an HTML page";
    case FetchError::Cancelled:
      return "the service is stopping";
  }
  return "unknown error";
}

std::expected<FetchResponse, FetchError> fetchUrl(const FetchRequest& request) {
  // Checked before a handle is made, so another scheme fails as BadAddress without any network
  // work.
  if (!request.url.starts_with("http://") && !request.url.starts_with("https://")) {
    return std::unexpected(FetchError::BadAddress);
  }
  // The handle and header list are freed on every return. Transfer's address goes to three
  // callbacks and must stay valid until curl_easy_perform returns.
  Curl curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) return std::unexpected(FetchError::Unreachable);
  Transfer transfer;
  transfer.curl = curl.get();
  transfer.request = &request;
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, request.maxRedirects);
  // A proxy would be the address checked instead of the page's host.
  curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(c, CURLOPT_OPENSOCKETFUNCTION, openChecked);
  curl_easy_setopt(c, CURLOPT_OPENSOCKETDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, request.timeoutSeconds);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, progress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(c, CURLOPT_USERAGENT, request.userAgent.c_str());
  curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
  Headers headers(nullptr, &curl_slist_free_all);
  // Each append returns the list head, which is taken back into headers. The whole list is then
  // freed only when fetchUrl returns, after the transfer that reads it.
  for (const auto& header : request.headers) headers.reset(curl_slist_append(headers.release(), header.c_str()));
  if (headers) curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  if (request.postBody) {
    // libcurl sends from request.postBody's own buffer, which lives for the whole call.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.postBody->data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.postBody->size()));
  }
  if (!request.method.empty()) curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  const CURLcode result = curl_easy_perform(c);
  if (result != CURLE_OK) return std::unexpected(errorOf(result, transfer));
  FetchResponse response;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
  // A kept body reaches here whatever its status, since collect refuses a status only for streamed
  // requests.
  if (!request.anyStatus && (response.status < 200 || response.status >= 300)) {
    return std::unexpected(FetchError::HttpStatus);
  }
  curl_off_t retryAfter = 0;
  if (curl_easy_getinfo(c, CURLINFO_RETRY_AFTER, &retryAfter) == CURLE_OK) response.retryAfterSeconds = retryAfter;
  const char* type = nullptr;
  curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &type);
  response.contentType = type ? type : "";
  response.mime = mimeOf(type);
  // An empty body never reached the write callback.
  if (!transfer.typeChecked && request.acceptType && !request.acceptType(response.mime)) {
    return std::unexpected(FetchError::WrongType);
  }
  const char* finalUrl = nullptr;
  curl_easy_getinfo(c, CURLINFO_EFFECTIVE_URL, &finalUrl);
  response.finalUrl = finalUrl ? finalUrl : request.url;
  response.body = std::move(transfer.body);
  return response;
}

}  // namespace vantu::fetch
