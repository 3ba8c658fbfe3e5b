// Short-lived, single-use tickets (the Notion authorisation state, captcha answers). The caller
// keeps the ticket text; only its hash is stored, and taking it deletes the row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "store/database.h"

namespace vantu::store {

struct TicketRecord {
  std::optional<std::int64_t> userId;  // the user it was issued to, if any
  std::string bound;  // the value it must be presented with (a captcha), or carries (Notion: the asking origin)
};

void storeTicket(Database& db, const std::string& ticketHash, const std::string& purpose, const TicketRecord& record,
                 std::int64_t expireTime);
// The live ticket of this purpose, used up by the call; nothing when unknown, used or expired.
[[nodiscard]] std::optional<TicketRecord> takeTicket(Database& db, const std::string& ticketHash,
                                                     const std::string& purpose, std::int64_t now);
// The ticket of this purpose while it is live, without using it up.
[[nodiscard]] std::optional<TicketRecord> peekTicket(Database& db, const std::string& ticketHash,
                                                     const std::string& purpose, std::int64_t now);

}  // namespace vantu::store
