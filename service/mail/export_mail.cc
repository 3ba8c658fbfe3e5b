/*
 * Builds a multipart MIME message that carries a short text and the export as a base64 attachment
 * under a random boundary. ExportMailer::send passes that message to sendSmtp when an SMTP url is
 * set. Otherwise it writes the message as an .eml file into the outbox, named by time, a random
 * part and the sanitised recipient.
 */
#include "mail/export_mail.h"

#include <cctype>
#include <chrono>
#include <fstream>

#include <sodium.h>
#include <spdlog/spdlog.h>

#include "files/signer.h"
#include "mail/smtp.h"

namespace vantu::mail {
namespace {

// Splits the encoded text into lines of at most 76 characters, each ending in CRLF, as MIME
// requires; 100 encoded characters give lines of 76 and 24.
std::string base64Lines(std::string_view bytes) {
  const std::string encoded = files::base64(bytes);
  std::string out;
  for (std::size_t i = 0; i < encoded.size(); i += 76) out += encoded.substr(i, 76) + "\r\n";
  return out;
}

// sodium_bin2hex writes a terminating NUL, so the buffer holds one extra byte, which pop_back
// drops; 12 random bytes give 24 hex digits.
std::string randomHex(std::size_t bytes) {
  std::string random(bytes, '\0');
  randombytes_buf(random.data(), bytes);
  std::string hex(bytes * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(random.data()), bytes);
  hex.pop_back();
  return hex;
}

}  // namespace

std::string exportMessage(std::string_view from, std::string_view to, std::string_view fileName,
                          std::string_view file) {
  // Base64 has no '-', so the boundary line "--vantu-…" cannot occur inside the attachment's text.
  const std::string mark = "vantu-" + randomHex(12);
  return "From: " + std::string(from) + "\r\nTo: " + std::string(to) +
         "\r\nSubject: Your Vantu library export\r\nMIME-Version: 1.0\r\n"
         "Content-Type: multipart/mixed; boundary=\"" +
         mark +
         "\"\r\n\r\n"
         "--" +
         mark +
         "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"
         "Your Vantu library is attached as a bookmark file. Browsers and most bookmark "
         "services can import it.\r\n\r\n"
         "--" +
         mark + "\r\nContent-Type: text/html; charset=utf-8; name=\"" + std::string(fileName) +
         "\"\r\nContent-Disposition: attachment; filename=\"" + std::string(fileName) +
         "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" + base64Lines(file) + "--" + mark + "--\r\n";
}

ExportMailer::ExportMailer(std::filesystem::path outbox, SmtpSettings smtp)
    : outbox_(std::move(outbox)), smtp_(std::move(smtp)) {}

bool ExportMailer::send(std::string_view to, std::string_view fileName, std::string_view file) const {
  if (!smtp_.url.empty()) return sendSmtp(smtp_, to, exportMessage(smtp_.from, to, fileName, file));
  std::error_code ec;
  std::filesystem::create_directories(outbox_, ec);
  const auto stamp =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  std::string safe;
  for (char c : to) safe += std::isalnum(static_cast<unsigned char>(c)) || c == '@' || c == '.' ? c : '_';
  // Several exports may be written within one millisecond.
  const auto path = outbox_ / (std::to_string(stamp) + "-" + randomHex(4) + "-" + safe + "-export.eml");
  std::ofstream out(path, std::ios::binary);
  out << exportMessage("Vantu <no-reply@localhost>", to, fileName, file);
  spdlog::info("library export for {} written to {}", to, path.string());
  // The result of create_directories is not checked; a missing outbox shows up here as a failed
  // stream.
  return static_cast<bool>(out);
}

}  // namespace vantu::mail
