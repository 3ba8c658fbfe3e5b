// Sends a library export as an e-mail with the bookmark file attached: by SMTP
// when configured, otherwise as a message file in the data directory's outbox.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "vantu/service.h"

namespace vantu::mail {

class ExportMailer {
 public:
  ExportMailer(std::filesystem::path outbox, SmtpSettings smtp);
  // `to` must be a checked address (no line breaks). Returns false when not handed on.
  [[nodiscard]] bool send(std::string_view to, std::string_view fileName, std::string_view file) const;

 private:
  std::filesystem::path outbox_;
  SmtpSettings smtp_;
};

// The MIME message: a short text and the file as a base64 attachment.
[[nodiscard]] std::string exportMessage(std::string_view from, std::string_view to, std::string_view fileName,
                                        std::string_view file);

}  // namespace vantu::mail
