#include "auth/code_sender.h"

#include <cctype>
#include <chrono>
#include <cstring>
#include <fstream>

#include <curl/curl.h>
#include <spdlog/spdlog.h>

namespace vantu::auth {
namespace {

struct Upload {
  std::string text;
  std::size_t offset = 0;
};

std::size_t readUpload(char* buffer, std::size_t size, std::size_t count, void* user) {
  auto* upload = static_cast<Upload*>(user);
  const std::size_t n = std::min(size * count, upload->text.size() - upload->offset);
  std::memcpy(buffer, upload->text.data() + upload->offset, n);
  upload->offset += n;
  return n;
}

}  // namespace

CodeSender::CodeSender(std::filesystem::path outbox, SmtpSettings smtp)
    : outbox_(std::move(outbox)), smtp_(std::move(smtp)) {}

bool CodeSender::send(std::string_view target, std::string_view code) const {
  const bool isEmail = target.find('@') != std::string_view::npos;
  if (isEmail && !smtp_.url.empty()) return sendMail(target, code);
  return writeOutbox(target, code);
}

bool CodeSender::writeOutbox(std::string_view target, std::string_view code) const {
  std::error_code ec;
  std::filesystem::create_directories(outbox_, ec);
  const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  // The file name keeps only safe characters of the address.
  std::string safe;
  for (char c : target) safe += std::isalnum(static_cast<unsigned char>(c)) || c == '@' || c == '.' ? c : '_';
  std::ofstream out(outbox_ / (std::to_string(stamp) + "-" + safe + ".txt"));
  out << "To: " << target << "\nYour Vantu verification code is " << code
      << ". It is valid for 10 minutes.\n";
  spdlog::info("verification code for {}: {}", target, code);
  return static_cast<bool>(out);
}

bool CodeSender::sendMail(std::string_view to, std::string_view code) const {
  CURL* curl = curl_easy_init();
  if (!curl) return false;
  Upload upload{"From: " + smtp_.from + "\r\nTo: " + std::string(to) +
                "\r\nSubject: Your Vantu verification code\r\n\r\nYour verification code is " +
                std::string(code) + ". It is valid for 10 minutes.\r\n"};
  const std::string recipient = "<" + std::string(to) + ">";
  const std::string sender = "<" + smtp_.from + ">";
  curl_slist* recipients = curl_slist_append(nullptr, recipient.c_str());
  curl_easy_setopt(curl, CURLOPT_URL, smtp_.url.c_str());
  curl_easy_setopt(curl, CURLOPT_USERNAME, smtp_.user.c_str());
  curl_easy_setopt(curl, CURLOPT_PASSWORD, smtp_.password.c_str());
  curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, sender.c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, readUpload);
  curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
  const CURLcode result = curl_easy_perform(curl);
  curl_slist_free_all(recipients);
  curl_easy_cleanup(curl);
  if (result != CURLE_OK) spdlog::warn("mail to {} failed: {}", to, curl_easy_strerror(result));
  return result == CURLE_OK;
}

}  // namespace vantu::auth
