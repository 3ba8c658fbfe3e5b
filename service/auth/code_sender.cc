/*
 * Delivers a verification code in one of two ways. A target containing '@' goes by SMTP when an
 * SMTP url is configured. Every other case, phone-like targets included, is written as a text file
 * into the outbox directory.
 */
#include "auth/code_sender.h"

#include <cctype>
#include <chrono>
#include <fstream>

#include <spdlog/spdlog.h>

#include "mail/smtp.h"

namespace vantu::auth {

CodeSender::CodeSender(std::filesystem::path outbox, SmtpSettings smtp)
    : outbox_(std::move(outbox)), smtp_(std::move(smtp)) {}

bool CodeSender::send(std::string_view target, std::string_view code) const {
  const bool isEmail = target.find('@') != std::string_view::npos;
  if (isEmail && !smtp_.url.empty()) return sendMail(target, code);
  return writeOutbox(target, code);
}

bool CodeSender::writeOutbox(std::string_view target, std::string_view code) const {
  std::error_code ec;
  // The error is ignored here: a directory that cannot be made shows up as the file write failing
  // below.
  std::filesystem::create_directories(outbox_, ec);
  const auto stamp =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  // The file name keeps only safe characters of the address.
  std::string safe;
  for (char c : target) safe += std::isalnum(static_cast<unsigned char>(c)) || c == '@' || c == '.' ? c : '_';
  std::ofstream out(outbox_ / (std::to_string(stamp) + "-" + safe + ".txt"));
  out << "To: " << target << "\nYour Vantu verification code is " << code << ". It is valid for 10 minutes.\n";
  // Closing before the check lets a failed flush show in the stream state, so false is returned
  // for it too.
  out.close();
  if (!out) {
    spdlog::error("a verification code for {} could not be written to the outbox", target);
    return false;
  }
  // The code itself stays in the outbox: logs are read by more people than the mail.
  spdlog::info("a verification code for {} was written to the outbox", target);
  return true;
}

bool CodeSender::sendMail(std::string_view to, std::string_view code) const {
  return mail::sendSmtp(smtp_, to,
                        "From: " + smtp_.from + "\r\nTo: " + std::string(to) +
                            "\r\nSubject: Your Vantu verification code\r\n\r\nYour verification code is " +
                            std::string(code) + ". It is valid for 10 minutes.\r\n");
}

}  // namespace vantu::auth
