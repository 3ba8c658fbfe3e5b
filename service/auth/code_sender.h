// Delivers verification codes: by SMTP when configured, otherwise into the data
// directory's outbox folder and the log (a local service has nowhere else to send).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "vantu/service.h"

namespace vantu::auth {

class CodeSender {
 public:
  CodeSender(std::filesystem::path outbox, SmtpSettings smtp);
  // Returns false when the message could not be handed on.
  [[nodiscard]] bool send(std::string_view target, std::string_view code) const;

 private:
  [[nodiscard]] bool sendMail(std::string_view to, std::string_view code) const;
  [[nodiscard]] bool writeOutbox(std::string_view target, std::string_view code) const;
  std::filesystem::path outbox_;
  SmtpSettings smtp_;
};

}  // namespace vantu::auth
