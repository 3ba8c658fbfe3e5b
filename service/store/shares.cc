/*
 * Stores the share links users make for one card or one mark, and what users collected from a
 * share. Each link row is identified by owner, target and kind and carries a random name, which
 * shareByName looks up with no owner at all. readShare turns rows selected with kShareColumns into
 * Share values, and the owner's queries on one target pick the column with targetColumn and the id
 * with targetId. operateShare inserts a row only when findShare finds none, then applies the
 * changes. Collection rows keep one card, and maybe a mark, per share and collecting user.
 */
#include "store/shares.h"

#include <sodium.h>

#include <SQLiteCpp/Statement.h>

namespace vantu::store {
namespace {

// This order fixes readShare's indexes 0 to 9; listShares selects the same ten columns first so
// that readShare works on its rows too.
constexpr const char* kShareColumns =
    "id, user_id, card_id, mark_id, kind, name, allow_access, show_highlight, show_note, create_time";

Share readShare(SQLite::Statement& row) {
  Share share;
  share.id = row.getColumn(0).getInt64();
  share.userId = row.getColumn(1).getInt64();
  // A share row holds NULL in whichever of card_id and mark_id it does not target, leaving that
  // optional empty.
  if (!row.getColumn(2).isNull()) share.target.cardId = row.getColumn(2).getInt64();
  if (!row.getColumn(3).isNull()) share.target.markId = row.getColumn(3).getInt64();
  share.kind = static_cast<ShareKind>(row.getColumn(4).getInt());
  share.name = row.getColumn(5).getString();
  share.allowAccess = row.getColumn(6).getInt() != 0;
  share.showHighlight = row.getColumn(7).getInt() != 0;
  share.showNote = row.getColumn(8).getInt() != 0;
  share.createTime = row.getColumn(9).getInt64();
  return share;
}

// "card_id = ?" or "mark_id = ?" with the id bound at `index`.
const char* targetColumn(const ShareTarget& target) { return target.cardId ? "card_id" : "mark_id"; }
// The target must have one id set, as ShareTarget requires; when cardId is empty, markId is read.
std::int64_t targetId(const ShareTarget& target) { return target.cardId ? *target.cardId : *target.markId; }

// 144 random bits in URL-safe Base64 (24 characters): unguessable, and safe in
// a `vantu:` link, which the client passes on without decoding.
std::string newShareName() {
  unsigned char bytes[18];
  randombytes_buf(bytes, sizeof bytes);
  // The size given by sodium_base64_ENCODED_LEN includes the terminating nul, so text converts
  // straight to std::string.
  char text[sodium_base64_ENCODED_LEN(sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
  sodium_bin2base64(text, sizeof text, bytes, sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  return text;
}

// Reads only the first matching row for owner, target and kind; nullopt when there is none.
std::optional<Share> findShare(SQLite::Database& c, std::int64_t userId, const ShareTarget& target, ShareKind kind) {
  SQLite::Statement row(c, std::string("SELECT ") + kShareColumns + " FROM shares WHERE user_id = ? AND " +
                               targetColumn(target) + " = ? AND kind = ?");
  row.bind(1, static_cast<int64_t>(userId));
  row.bind(2, static_cast<int64_t>(targetId(target)));
  row.bind(3, static_cast<int>(kind));
  if (!row.executeStep()) return std::nullopt;
  return readShare(row);
}

}  // namespace

bool ownsShareTarget(Database& db, std::int64_t userId, const ShareTarget& target) {
  return db.locked([&](SQLite::Database& c) {
    // A card must be the user's and outside the bin. A mark must be the user's, and the card it
    // sits on must be outside the bin, so a mark on a binned card counts as not owned.
    SQLite::Statement row(c, target.cardId ? "SELECT 1 FROM cards WHERE id = ? AND user_id = ? AND deleted_time IS NULL"
                                           : "SELECT 1 FROM marks m JOIN cards c ON c.id = m.card_id "
                                             "WHERE m.id = ? AND m.user_id = ? AND c.deleted_time IS NULL");
    row.bind(1, static_cast<int64_t>(targetId(target)));
    row.bind(2, static_cast<int64_t>(userId));
    return row.executeStep();
  });
}

std::vector<Share> sharesOf(Database& db, std::int64_t userId, const ShareTarget& target) {
  return db.locked([&](SQLite::Database& c) {
    SQLite::Statement rows(c, std::string("SELECT ") + kShareColumns + " FROM shares WHERE user_id = ? AND " +
                                  targetColumn(target) + " = ? ORDER BY kind");
    rows.bind(1, static_cast<int64_t>(userId));
    rows.bind(2, static_cast<int64_t>(targetId(target)));
    std::vector<Share> shares;
    while (rows.executeStep()) shares.push_back(readShare(rows));
    return shares;
  });
}

Share operateShare(Database& db, std::int64_t userId, const ShareTarget& target, ShareKind kind,
                   const ShareChanges& changes) {
  return db.locked([&](SQLite::Database& c) {
    // A new row starts with access on and the show flags at the table's defaults. The update below
    // runs on new and old rows alike, so allowAccess from the changes lands even on the first
    // call.
    if (!findShare(c, userId, target, kind)) {
      SQLite::Statement insert(c, std::string("INSERT INTO shares (user_id, ") + targetColumn(target) +
                                      ", kind, name, allow_access, create_time) VALUES (?, ?, ?, ?, 1, ?)");
      insert.bind(1, static_cast<int64_t>(userId));
      insert.bind(2, static_cast<int64_t>(targetId(target)));
      insert.bind(3, static_cast<int>(kind));
      insert.bind(4, newShareName());
      insert.bind(5, static_cast<int64_t>(nowMs()));
      insert.exec();
    }
    SQLite::Statement update(c, std::string("UPDATE shares SET allow_access = ?, "
                                            "show_highlight = IFNULL(?, show_highlight), "
                                            "show_note = IFNULL(?, show_note) WHERE user_id = ? AND ") +
                                    targetColumn(target) + " = ? AND kind = ?");
    // Unset show flags are bound as NULL, and IFNULL keeps the stored value. For example, changes
    // {allowAccess false, showNote true} turn access off and notes on, and leave highlights as
    // they were.
    update.bind(1, changes.allowAccess ? 1 : 0);
    if (changes.showHighlight)
      update.bind(2, *changes.showHighlight ? 1 : 0);
    else
      update.bind(2);
    if (changes.showNote)
      update.bind(3, *changes.showNote ? 1 : 0);
    else
      update.bind(3);
    update.bind(4, static_cast<int64_t>(userId));
    update.bind(5, static_cast<int64_t>(targetId(target)));
    update.bind(6, static_cast<int>(kind));
    update.exec();
    // Reads the row back so the result carries the id, name and create time the database holds; it
    // exists because it was found or inserted above.
    return *findShare(c, userId, target, kind);
  });
}

std::optional<Share> shareByName(Database& db, const std::string& name) {
  return db.locked([&](SQLite::Database& c) -> std::optional<Share> {
    // Matches on the name alone, for any owner, and returns the share whether or not access is on;
    // allowAccess comes back in the result.
    SQLite::Statement row(c, std::string("SELECT ") + kShareColumns + " FROM shares WHERE name = ?");
    row.bind(1, name);
    if (!row.executeStep()) return std::nullopt;
    return readShare(row);
  });
}

std::vector<ListedShare> listShares(Database& db, std::int64_t userId) {
  return db.locked([&](SQLite::Database& c) {
    // A mark share reaches its card through the mark's card_id. If the mark is gone, IFNULL yields
    // NULL, the inner join on cards fails and the share is left out, as it is when the card is in
    // the bin. Column 10 is the card's title for a card share and the mark's text for a mark
    // share.
    SQLite::Statement rows(c,
                           "SELECT s.id, s.user_id, s.card_id, s.mark_id, s.kind, s.name, s.allow_access, "
                           "s.show_highlight, s.show_note, s.create_time, "
                           "CASE WHEN s.mark_id IS NULL THEN c.title ELSE m.text END, c.id "
                           "FROM shares s LEFT JOIN marks m ON m.id = s.mark_id AND m.user_id = s.user_id "
                           "JOIN cards c ON c.id = IFNULL(s.card_id, m.card_id) AND c.user_id = s.user_id "
                           "WHERE s.user_id = ? AND c.deleted_time IS NULL ORDER BY s.create_time DESC, s.id DESC");
    rows.bind(1, static_cast<int64_t>(userId));
    std::vector<ListedShare> shares;
    while (rows.executeStep()) {
      shares.push_back({readShare(rows), rows.getColumn(10).getString(), rows.getColumn(11).getInt64()});
    }
    return shares;
  });
}

bool deleteShare(Database& db, std::int64_t userId, const std::string& name) {
  return db.locked([&](SQLite::Database& c) {
    SQLite::Statement remove(c, "DELETE FROM shares WHERE user_id = ? AND name = ?");
    remove.bind(1, static_cast<int64_t>(userId));
    remove.bind(2, name);
    // True when a row was removed; a name the user has no share under removes nothing and gives
    // false.
    return remove.exec() > 0;
  });
}

std::optional<Collected> collectedFrom(Database& db, std::int64_t shareId, std::int64_t userId) {
  return db.locked([&](SQLite::Database& c) -> std::optional<Collected> {
    // The join hides a collection whose card is in the bin or gone, so the result is nullopt as if
    // nothing had been collected.
    SQLite::Statement row(c,
                          "SELECT s.card_id, s.mark_id FROM share_collections s JOIN cards c ON c.id = s.card_id "
                          "WHERE s.share_id = ? AND s.user_id = ? AND c.deleted_time IS NULL");
    row.bind(1, static_cast<int64_t>(shareId));
    row.bind(2, static_cast<int64_t>(userId));
    if (!row.executeStep()) return std::nullopt;
    Collected collected{row.getColumn(0).getInt64(), std::nullopt};
    if (!row.getColumn(1).isNull()) collected.markId = row.getColumn(1).getInt64();
    return collected;
  });
}

void recordCollected(Database& db, std::int64_t shareId, std::int64_t userId, const Collected& collected) {
  db.locked([&](SQLite::Database& c) {
    // One row per share and collecting user: collecting again replaces the stored card and mark,
    // and an empty markId stores NULL, clearing any mark kept before.
    SQLite::Statement upsert(
        c,
        "INSERT INTO share_collections (share_id, user_id, card_id, mark_id) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (share_id, user_id) DO UPDATE SET card_id = excluded.card_id, mark_id = excluded.mark_id");
    upsert.bind(1, static_cast<int64_t>(shareId));
    upsert.bind(2, static_cast<int64_t>(userId));
    upsert.bind(3, static_cast<int64_t>(collected.cardId));
    if (collected.markId)
      upsert.bind(4, static_cast<int64_t>(*collected.markId));
    else
      upsert.bind(4);
    upsert.exec();
  });
}

}  // namespace vantu::store
