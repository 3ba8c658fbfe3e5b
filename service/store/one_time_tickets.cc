/*
 * Keeps single-use tickets by hash and purpose, each with an optional user, a bound value and an
 * expiry time. storeTicket first deletes everything expired, then adds the row. takeTicket reads
 * the live row and deletes the pair in the same locked call, while peekTicket only reads. A ticket
 * counts as live while expire_time is greater than the caller's now.
 */
#include "store/one_time_tickets.h"

#include <SQLiteCpp/Statement.h>

namespace vantu::store {
namespace {

// The hash is bound as a blob; an expiry equal to now is already dead, so expiry 1000 at now 1000
// finds nothing.
std::optional<TicketRecord> findLive(SQLite::Database& c, const std::string& ticketHash, const std::string& purpose,
                                     std::int64_t now) {
  SQLite::Statement row(
      c, "SELECT user_id, bound FROM one_time_tickets WHERE hash = ? AND purpose = ? AND expire_time > ?");
  row.bind(1, ticketHash.data(), static_cast<int>(ticketHash.size()));
  row.bind(2, purpose);
  row.bind(3, static_cast<int64_t>(now));
  if (!row.executeStep()) return std::nullopt;
  TicketRecord record;
  if (!row.getColumn(0).isNull()) record.userId = row.getColumn(0).getInt64();
  record.bound = row.getColumn(1).getString();
  return record;
}

}  // namespace

void storeTicket(Database& db, const std::string& ticketHash, const std::string& purpose, const TicketRecord& record,
                 std::int64_t expireTime) {
  db.locked([&](SQLite::Database& c) {
    // Expired tickets are worthless; clear them as new ones come in.
    SQLite::Statement sweep(c, "DELETE FROM one_time_tickets WHERE expire_time <= ?");
    // Sweeps by the service clock with <=, removing exactly the rows findLive would refuse at that
    // moment.
    sweep.bind(1, static_cast<int64_t>(nowMs()));
    sweep.exec();
    SQLite::Statement insert(
        c, "INSERT INTO one_time_tickets (hash, purpose, user_id, bound, expire_time) VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, ticketHash.data(), static_cast<int>(ticketHash.size()));
    insert.bind(2, purpose);
    if (record.userId) {
      insert.bind(3, static_cast<int64_t>(*record.userId));
    } else {
      // No user is stored as NULL, which findLive reads back as an empty userId.
      insert.bind(3);
    }
    insert.bind(4, record.bound);
    insert.bind(5, static_cast<int64_t>(expireTime));
    insert.exec();
  });
}

std::optional<TicketRecord> takeTicket(Database& db, const std::string& ticketHash, const std::string& purpose,
                                       std::int64_t now) {
  return db.locked([&](SQLite::Database& c) {
    auto record = findLive(c, ticketHash, purpose, now);
    // Deletes the hash and purpose whether or not the row was live, so an expired ticket is
    // cleared as it is taken, and a second take finds nothing.
    SQLite::Statement remove(c, "DELETE FROM one_time_tickets WHERE hash = ? AND purpose = ?");
    remove.bind(1, ticketHash.data(), static_cast<int>(ticketHash.size()));
    remove.bind(2, purpose);
    remove.exec();
    return record;
  });
}

std::optional<TicketRecord> peekTicket(Database& db, const std::string& ticketHash, const std::string& purpose,
                                       std::int64_t now) {
  return db.locked([&](SQLite::Database& c) { return findLive(c, ticketHash, purpose, now); });
}

}  // namespace vantu::store
