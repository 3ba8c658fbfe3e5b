#include "fetch/remote_image.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace vantu::fetch {
namespace {

struct Transfer {
  std::string body;
  std::size_t limit;
  const AddressPolicy* allowed;
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (transfer->body.size() + n > transfer->limit) return 0;  // aborts the transfer
  transfer->body.append(data, n);
  return n;
}

curl_socket_t openChecked(void* user, curlsocktype purpose, curl_sockaddr* address) {
  const auto* transfer = static_cast<Transfer*>(user);
  if (purpose != CURLSOCKTYPE_IPCXN || !(*transfer->allowed)(&address->addr)) return CURL_SOCKET_BAD;
  return ::socket(address->family, address->socktype, address->protocol);
}

bool publicV4(std::uint32_t host) {
  struct Range {
    std::uint32_t base;
    int bits;
  };
  static constexpr std::array<Range, 13> kNotPublic{{
      {0x00000000, 8},    // "this" network
      {0x0A000000, 8},    // private
      {0x64400000, 10},   // shared (carrier NAT)
      {0x7F000000, 8},    // loopback
      {0xA9FE0000, 16},   // link-local
      {0xAC100000, 12},   // private
      {0xC0000000, 24},   // protocol assignments
      {0xC0000200, 24},   // documentation
      {0xC0A80000, 16},   // private
      {0xC6120000, 15},   // benchmarking
      {0xC6336400, 24},   // documentation
      {0xCB007100, 24},   // documentation
      {0xE0000000, 3},    // multicast and reserved, up to broadcast
  }};
  for (const auto& range : kNotPublic) {
    const std::uint32_t mask = ~std::uint32_t{0} << (32 - range.bits);
    if ((host & mask) == range.base) return false;
  }
  return true;
}

}  // namespace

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
  const bool unspecifiedOrLoopback =
      std::all_of(bytes, bytes + 15, [](unsigned char b) { return b == 0; }) && bytes[15] <= 1;
  const bool uniqueLocal = (bytes[0] & 0xFE) == 0xFC;
  const bool linkLocal = bytes[0] == 0xFE && (bytes[1] & 0xC0) == 0x80;
  const bool multicast = bytes[0] == 0xFF;
  return !unspecifiedOrLoopback && !uniqueLocal && !linkLocal && !multicast;
}

std::optional<RemoteImage> fetchImage(const std::string& url, const ImageLimits& limits,
                                      const AddressPolicy& allowed) {
  if (!url.starts_with("http://") && !url.starts_with("https://")) return std::nullopt;
  CURL* curl = curl_easy_init();
  if (!curl) return std::nullopt;
  Transfer transfer{{}, limits.maxBytes, &allowed};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  // A proxy would be the address checked instead of the image's host.
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, openChecked);
  curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.timeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Vantu/1 (cover fetch)");
  const CURLcode result = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  const char* type = nullptr;
  curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
  std::string mime = type ? type : "";
  curl_easy_cleanup(curl);
  if (result != CURLE_OK || status < 200 || status >= 300) return std::nullopt;
  mime = mime.substr(0, mime.find(';'));
  while (!mime.empty() && mime.back() == ' ') mime.pop_back();
  for (auto& c : mime) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!mime.starts_with("image/") || transfer.body.empty()) return std::nullopt;
  return RemoteImage{std::move(transfer.body), std::move(mime)};
}

}  // namespace vantu::fetch
