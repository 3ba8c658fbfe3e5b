/*
 * Sends one prepared message through libcurl's easy interface to a single recipient. It streams
 * the text from an in-memory Upload through a read callback, requires TLS and gives up after 60
 * seconds. A failure is logged with curl's reason.
 */
#include "mail/smtp.h"

#include <algorithm>
#include <cstring>

#include <curl/curl.h>
#include <spdlog/spdlog.h>

namespace vantu::mail {
namespace {

struct Upload {
  std::string text;
  std::size_t offset = 0;
};

// Copies at most size*count bytes from the current offset and advances it; once the offset reaches
// the end it returns 0, which curl takes as the end of the upload.
std::size_t readUpload(char* buffer, std::size_t size, std::size_t count, void* user) {
  auto* upload = static_cast<Upload*>(user);
  const std::size_t n = std::min(size * count, upload->text.size() - upload->offset);
  std::memcpy(buffer, upload->text.data() + upload->offset, n);
  upload->offset += n;
  return n;
}

}  // namespace

bool sendSmtp(const SmtpSettings& smtp, std::string_view to, std::string message) {
  CURL* curl = curl_easy_init();
  if (!curl) return false;
  Upload upload{std::move(message)};
  const std::string recipient = "<" + std::string(to) + ">";
  const std::string sender = "<" + smtp.from + ">";
  curl_slist* recipients = curl_slist_append(nullptr, recipient.c_str());
  curl_easy_setopt(curl, CURLOPT_URL, smtp.url.c_str());
  curl_easy_setopt(curl, CURLOPT_USERNAME, smtp.user.c_str());
  curl_easy_setopt(curl, CURLOPT_PASSWORD, smtp.password.c_str());
  // With CURLUSESSL_ALL the transfer fails unless the connection uses TLS.
  curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, sender.c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, readUpload);
  curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
  const CURLcode result = curl_easy_perform(curl);
  // The recipient list and the handle are freed on every path after perform.
  curl_slist_free_all(recipients);
  curl_easy_cleanup(curl);
  if (result != CURLE_OK) spdlog::warn("mail to {} failed: {}", to, curl_easy_strerror(result));
  return result == CURLE_OK;
}

}  // namespace vantu::mail
