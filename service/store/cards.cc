/*
 * Stores and changes a user's cards in SQLite: creating, reading and editing single cards, bulk
 * updates, visit history, duplicate finding and legacy id lookup. Rows are turned into Card values
 * by rows::read in the column order of kListColumns or kDetailColumns, and attachTags then fills
 * in tags with one batched query; readAll does both steps. Each public function runs its SQL
 * inside a Database callback (grouped, reading or locked) that hands it the connection, and edits
 * spanning several statements open an IMMEDIATE transaction and commit before returning. Bulk
 * changes go through updateMany, which limits rows to the user's cards whose deleted_time is NULL
 * and calls touchLibrary when any row changed.
 */
#include "store/cards.h"

#include <algorithm>
#include <map>

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include "fetch/html_text.h"
#include "store/accounts.h"
#include "store/card_rows.h"
#include "store/tags.h"

namespace vantu::store {

namespace rows {

// Column indexes must follow kListColumns and kDetailColumns exactly: 6 is content (empty for
// website articles in list rows), 12 is whether stored content is non-empty, and 19 is the mark
// count. Tags are left empty here and filled in by attachTags.
Card read(SQLite::Statement& row) {
  Card card;
  card.id = row.getColumn(0).getInt64();
  card.folderId = row.getColumn(1).getInt64();
  card.type = static_cast<CardType>(row.getColumn(2).getInt());
  card.title = row.getColumn(3).getString();
  card.description = row.getColumn(4).getString();
  card.targetUrl = row.getColumn(5).getString();
  card.content = row.getColumn(6).getString();
  card.articleName = row.getColumn(7).getString();
  card.archiveName = row.getColumn(8).getString();
  card.resourceUrl = row.getColumn(9).getString();
  card.cover = row.getColumn(10).getString();
  card.coverOriginal = row.getColumn(11).getString();
  card.hasContent = row.getColumn(12).getInt() != 0;
  card.star = row.getColumn(13).getInt() != 0;
  card.archiving = row.getColumn(14).getInt() != 0;
  card.visitCount = row.getColumn(15).getInt64();
  card.createTime = row.getColumn(16).getInt64();
  card.updateTime = row.getColumn(17).getInt64();
  // Cards that are not deleted have a NULL deleted_time, so the field keeps its default.
  if (!row.getColumn(18).isNull()) card.deletedTime = row.getColumn(18).getInt64();
  card.markCount = row.getColumn(19).getInt64();
  card.finished = row.getColumn(20).getInt() != 0;
  return card;
}

// For count 3 this gives "?, ?, ?"; for 0 it gives an empty string. So attachTags, updateMany and
// cardsByIds each return early on an empty list rather than build "IN ()".
std::string placeholders(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += i ? ", ?" : "?";
  return text;
}

// byId maps each result row's card_id back to its Card, so one query serves the whole batch. The
// pointers stay valid because the vector is not resized here. Ordering by t.path leaves each
// card's tags sorted by path.
void attachTags(SQLite::Database& db, std::vector<Card>& cards) {
  if (cards.empty()) return;
  std::map<std::int64_t, Card*> byId;
  for (auto& card : cards) byId[card.id] = &card;
  auto rows = prepared(db,
                       "SELECT ct.card_id, t.id, t.path FROM card_tags ct JOIN tags t ON t.id = ct.tag_id "
                       "WHERE ct.card_id IN (" +
                           placeholders(cards.size()) + ") ORDER BY t.path");
  // SQLite parameters start at 1, in the same order as the placeholders.
  int index = 1;
  for (const auto& card : cards) rows->bind(index++, static_cast<int64_t>(card.id));
  while (rows->executeStep()) {
    byId[rows->getColumn(0).getInt64()]->tags.push_back(
        CardTag{rows->getColumn(1).getInt64(), rows->getColumn(2).getString()});
  }
}

// All rows are stepped first and tags attached afterwards, so tags cost one extra query however
// many cards there are.
std::vector<Card> readAll(SQLite::Database& db, SQLite::Statement& rows) {
  std::vector<Card> cards;
  while (rows.executeStep()) cards.push_back(read(rows));
  attachTags(db, cards);
  return cards;
}

}  // namespace rows

namespace {

// Gives nullopt for a missing id, another user's card or a soft-deleted card. Detail columns are
// used so the full content is returned. The single card is wrapped in a vector so attachTags can
// be reused.
std::optional<Card> loadCard(SQLite::Database& db, std::int64_t userId, std::int64_t cardId) {
  auto row = prepared(db, std::string("SELECT ") + rows::kDetailColumns +
                              " FROM cards c WHERE c.id = ? AND c.user_id = ? AND c.deleted_time IS NULL");
  row->bind(1, static_cast<int64_t>(cardId));
  row->bind(2, static_cast<int64_t>(userId));
  if (!row->executeStep()) return std::nullopt;
  std::vector<Card> one{rows::read(*row)};
  rows::attachTags(db, one);
  return one.front();
}

// The folder a card goes into: the given one if it is the user's, else the inbox.
std::optional<std::int64_t> resolveFolder(SQLite::Database& db, std::int64_t userId,
                                          std::optional<std::int64_t> folderId) {
  // With an id, the query checks that the folder is the user's, and an id that isn't yields
  // nullopt. Without one, it picks the user's inbox. The user id is therefore bound as ?2 in the
  // first shape and ?1 in the second.
  auto row = prepared(db, folderId ? "SELECT id FROM folders WHERE id = ? AND user_id = ?"
                                   : "SELECT id FROM folders WHERE is_inbox = 1 AND user_id = ?");
  int index = 1;
  if (folderId) row->bind(index++, static_cast<int64_t>(*folderId));
  row->bind(index, static_cast<int64_t>(userId));
  if (!row->executeStep()) return std::nullopt;
  return row->getColumn(0).getInt64();
}

// Changes the user's listed live cards; `set` may use ?1 (value) and ?2 (now).
std::int64_t updateMany(SQLite::Database& db, std::int64_t userId, const std::string& set, std::int64_t value,
                        const std::vector<std::int64_t>& ids) {
  // An empty list returns 0 without touching the database.
  if (ids.empty()) return 0;
  // The set clause can reuse ?1 and ?2 because they are numbered. The bare ? marks for the ids
  // take the next free indexes: for ids {7, 9}, "IN (?, ?)" binds 7 at 4 and 9 at 5, matching the
  // loop below.
  SQLite::Statement update(db, "UPDATE cards SET " + set + " WHERE user_id = ?3 AND deleted_time IS NULL AND id IN (" +
                                   rows::placeholders(ids.size()) + ")");
  update.bind(1, static_cast<int64_t>(value));
  update.bind(2, static_cast<int64_t>(nowMs()));
  update.bind(3, static_cast<int64_t>(userId));
  int index = 4;
  for (auto id : ids) update.bind(index++, static_cast<int64_t>(id));
  // Ids that are another user's or already deleted match no row and are not counted, so the return
  // value can be smaller than ids.size().
  const int changed = update.exec();
  if (changed > 0) touchLibrary(db, userId);
  return changed;
}

}  // namespace

// Returns FolderNotFound when the given folder is not the user's, or when no folder is given and
// the user has no inbox. The new row's id and the read-back happen inside the same grouped
// callback, on the same connection.
std::expected<Card, CardError> createCard(Database& db, std::int64_t userId, const NewCard& card) {
  // Derived before taking the lock: converting a large text must not hold up other requests.
  const std::string plainText = fetch::htmlToText(card.content);
  // Grouped: under many writers, cards saved at once share one commit.
  return db.grouped([&](SQLite::Database& c) -> std::expected<Card, CardError> {
    auto folder = resolveFolder(c, userId, card.folderId);
    if (!folder) return std::unexpected(CardError::FolderNotFound);
    const std::int64_t now = nowMs();
    auto insert = prepared(
        c,
        "INSERT INTO cards (user_id, folder_id, type, title, description, target_url, content, "
        "plain_text, cover, cover_original, resource_url, archive_imgs, star, create_time, update_time, "
        "finished, refresh_title, archive_name) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert->bind(1, static_cast<int64_t>(userId));
    insert->bind(2, static_cast<int64_t>(*folder));
    insert->bind(3, static_cast<int>(card.type));
    insert->bind(4, card.title);
    insert->bind(5, card.description);
    insert->bind(6, card.targetUrl);
    insert->bind(7, card.content);
    insert->bind(8, plainText);
    insert->bind(9, card.cover);
    insert->bind(10, card.coverOriginal);
    insert->bind(11, card.resourceUrl);
    insert->bind(12, card.archiveImgs);
    insert->bind(13, card.star ? 1 : 0);
    insert->bind(14, static_cast<int64_t>(now));
    insert->bind(15, static_cast<int64_t>(now));
    // A card saved without fetching its page is finished at once. When fetching, refresh_title
    // lets the fetched page replace the title only if the caller asked for it, and archive_name
    // holds kSnapshotLoading until the snapshot exists.
    insert->bind(16, card.fetchPage ? 0 : 1);
    insert->bind(17, card.fetchPage && card.refreshTitle ? 1 : 0);
    insert->bind(18, card.fetchPage ? kSnapshotLoading : "");
    insert->exec();
    // This is the last insert on this connection, read before the callback returns.
    const std::int64_t id = c.getLastInsertRowid();
    addCardTags(c, id, ensureTags(c, userId, card.tagPaths));
    touchLibrary(c, userId);
    return *loadCard(c, userId, id);
  });
}

std::expected<Card, CardError> getCard(Database& db, std::int64_t userId, std::int64_t cardId) {
  return db.reading([&](SQLite::Database& c) -> std::expected<Card, CardError> {
    auto card = loadCard(c, userId, cardId);
    if (!card) return std::unexpected(CardError::NotFound);
    return *card;
  });
}

// Loads the current card, overlays only the fields present in changes, and writes every column
// back in one UPDATE.
std::expected<Card, CardError> updateCard(Database& db, std::int64_t userId, std::int64_t cardId,
                                          const CardChanges& changes) {
  // Derived before taking the lock, as in createCard.
  const std::optional<std::string> plainText =
      changes.content ? std::optional(fetch::htmlToText(*changes.content)) : std::nullopt;
  return db.locked([&](SQLite::Database& c) -> std::expected<Card, CardError> {
    // IMMEDIATE takes the write lock before the read, so no other writer can change the row
    // between loadCard and the UPDATE. An early return without commit() rolls the transaction
    // back.
    SQLite::Transaction tx(c, SQLite::TransactionBehavior::IMMEDIATE);
    auto card = loadCard(c, userId, cardId);
    if (!card) return std::unexpected(CardError::NotFound);
    if (changes.folderId) {
      auto folder = resolveFolder(c, userId, *changes.folderId);
      if (!folder) return std::unexpected(CardError::FolderNotFound);
      card->folderId = *folder;
    }
    if (changes.title) card->title = *changes.title;
    if (changes.description) card->description = *changes.description;
    if (changes.targetUrl) card->targetUrl = *changes.targetUrl;
    if (changes.content) card->content = *changes.content;
    if (changes.cover) card->cover = *changes.cover;
    if (changes.coverOriginal) card->coverOriginal = *changes.coverOriginal;
    if (changes.star) card->star = *changes.star;
    if (changes.archiving) card->archiving = *changes.archiving;
    SQLite::Statement update(c,
                             "UPDATE cards SET folder_id = ?, title = ?, description = ?, target_url = ?, content = ?, "
                             "cover = ?, cover_original = ?, star = ?, archiving = ?, update_time = ? WHERE id = ?");
    update.bind(1, static_cast<int64_t>(card->folderId));
    update.bind(2, card->title);
    update.bind(3, card->description);
    update.bind(4, card->targetUrl);
    update.bind(5, card->content);
    update.bind(6, card->cover);
    update.bind(7, card->coverOriginal);
    update.bind(8, card->star ? 1 : 0);
    update.bind(9, card->archiving ? 1 : 0);
    update.bind(10, static_cast<int64_t>(nowMs()));
    update.bind(11, static_cast<int64_t>(cardId));
    update.exec();
    // plainText was derived outside the lock exactly when changes.content is set, so dereferencing
    // it here is valid.
    if (changes.content) {
      // Re-deriving the indexed text only when content changed keeps small edits cheap.
      SQLite::Statement text(c, "UPDATE cards SET plain_text = ? WHERE id = ?");
      text.bind(1, *plainText);
      text.bind(2, static_cast<int64_t>(cardId));
      text.exec();
    }
    if (changes.title) {
      // A title the user set is theirs: a page fetched later no longer replaces it.
      SQLite::Statement keep(c, "UPDATE cards SET refresh_title = 0 WHERE id = ?");
      keep.bind(1, static_cast<int64_t>(cardId));
      keep.exec();
    }
    // Tags change only when tagPaths is present; ensureTags turns the paths into tag ids first.
    if (changes.tagPaths) replaceCardTags(c, cardId, ensureTags(c, userId, *changes.tagPaths));
    touchLibrary(c, userId);
    tx.commit();
    // The card is read back after the commit, so the caller sees the stored row with its tags.
    return *loadCard(c, userId, cardId);
  });
}

// Ids that are another user's or deleted are dropped, and the result is ordered by id rather than
// by input order. List columns are used, so website article content is left out.
std::vector<Card> cardsByIds(Database& db, std::int64_t userId, const std::vector<std::int64_t>& ids) {
  if (ids.empty()) return {};
  return db.locked([&](SQLite::Database& c) {
    SQLite::Statement rows(c, std::string("SELECT ") + rows::kListColumns +
                                  " FROM cards c WHERE c.user_id = ? AND c.deleted_time IS NULL AND c.id IN (" +
                                  rows::placeholders(ids.size()) + ") ORDER BY c.id");
    int index = 1;
    rows.bind(index++, static_cast<int64_t>(userId));
    for (auto id : ids) rows.bind(index++, static_cast<int64_t>(id));
    return rows::readAll(c, rows);
  });
}

std::int64_t setStar(Database& db, std::int64_t userId, const std::vector<std::int64_t>& ids, bool star) {
  return db.locked(
      [&](SQLite::Database& c) { return updateMany(c, userId, "star = ?1, update_time = ?2", star ? 1 : 0, ids); });
}

std::int64_t setArchiving(Database& db, std::int64_t userId, const std::vector<std::int64_t>& ids, bool archiving) {
  return db.locked([&](SQLite::Database& c) {
    return updateMany(c, userId, "archiving = ?1, update_time = ?2", archiving ? 1 : 0, ids);
  });
}

std::expected<std::int64_t, CardError> moveCards(Database& db, std::int64_t userId,
                                                 const std::vector<std::int64_t>& ids, std::int64_t folderId) {
  return db.locked([&](SQLite::Database& c) -> std::expected<std::int64_t, CardError> {
    if (!resolveFolder(c, userId, folderId)) return std::unexpected(CardError::FolderNotFound);
    return updateMany(c, userId, "folder_id = ?1, update_time = ?2", folderId, ids);
  });
}

std::int64_t deleteCards(Database& db, std::int64_t userId, const std::vector<std::int64_t>& ids) {
  // Soft delete: deleted_time is set to now through ?2. The ?1 value is not used, so 0 is passed.
  return db.locked([&](SQLite::Database& c) { return updateMany(c, userId, "deleted_time = ?2", 0, ids); });
}

std::int64_t visitCards(Database& db, std::int64_t userId, const std::vector<std::int64_t>& ids) {
  return db.locked([&](SQLite::Database& c) {
    // Each visit adds one to visit_count and stamps both last_visit_time and history_time with
    // now; history_time is what visitHistory sorts by.
    return updateMany(c, userId, "visit_count = visit_count + 1, last_visit_time = ?2, history_time = ?2", 0, ids);
  });
}

// New tag paths are resolved to ids once, then applied to each card. Only cards that cardsByIds
// returns (the user's cards that are not deleted) are counted and changed.
std::int64_t retagCards(Database& db, std::int64_t userId, const std::vector<std::int64_t>& ids,
                        const std::vector<std::int64_t>& removeTagIds, const std::vector<std::string>& addPaths) {
  return db.locked([&](SQLite::Database& c) {
    SQLite::Transaction tx(c, SQLite::TransactionBehavior::IMMEDIATE);
    const auto addIds = ensureTags(c, userId, addPaths);
    std::int64_t changed = 0;
    for (const auto& card : cardsByIds(db, userId, ids)) {
      removeCardTags(c, userId, card.id, removeTagIds);
      addCardTags(c, card.id, addIds);
      ++changed;
    }
    if (changed) touchLibrary(c, userId);
    tx.commit();
    return changed;
  });
}

// Newest visit first, with the higher id first on equal times. Cards whose history_time was
// cleared or never set are left out.
std::vector<Card> visitHistory(Database& db, std::int64_t userId, int limit) {
  return db.locked([&](SQLite::Database& c) {
    SQLite::Statement rows(
        c, std::string("SELECT ") + rows::kListColumns +
               " FROM cards c WHERE c.user_id = ? AND c.deleted_time IS NULL AND c.history_time IS NOT NULL "
               "ORDER BY c.history_time DESC, c.id DESC LIMIT ?");
    rows.bind(1, static_cast<int64_t>(userId));
    rows.bind(2, limit);
    return rows::readAll(c, rows);
  });
}

// Clears history for all of the user's cards, deleted ones included; visit_count is left as it is.
void cleanVisitHistory(Database& db, std::int64_t userId) {
  db.locked([&](SQLite::Database& c) {
    SQLite::Statement update(c, "UPDATE cards SET history_time = NULL WHERE user_id = ?");
    update.bind(1, static_cast<int64_t>(userId));
    update.exec();
  });
}

// key is one of two fixed column names, so only a literal is pasted into the SQL. Groups are
// non-empty values shared by more than one of the user's cards that are not deleted. For example,
// three cards with address X and two with Y list X's three first, each group ordered by newest
// update.
std::vector<Card> duplicateCards(Database& db, std::int64_t userId, bool byTitle) {
  const std::string key = byTitle ? "c.title" : "c.target_url";
  return db.locked([&](SQLite::Database& c) {
    SQLite::Statement rows(
        c,
        std::string("WITH groups AS (SELECT ") + key +
            " AS k, COUNT(*) AS n FROM cards c WHERE c.user_id = ?1 AND c.deleted_time IS NULL AND " + key +
            " <> '' GROUP BY " + key + " HAVING COUNT(*) > 1) SELECT " + rows::kListColumns +
            " FROM cards c JOIN groups g ON g.k = " + key +
            " WHERE c.user_id = ?1 AND c.deleted_time IS NULL ORDER BY g.n DESC, g.k, c.update_time DESC, c.id DESC");
    rows.bind(1, static_cast<int64_t>(userId));
    return rows::readAll(c, rows);
  });
}

std::optional<std::string> mapLegacyId(Database& db, std::int64_t userId, const std::string& kind,
                                       const std::string& oldId) {
  // Gives nullopt when no mapping is stored for this user, kind and old id.
  return db.locked([&](SQLite::Database& c) -> std::optional<std::string> {
    SQLite::Statement row(c, "SELECT new_id FROM legacy_ids WHERE user_id = ? AND kind = ? AND old_id = ?");
    row.bind(1, static_cast<int64_t>(userId));
    row.bind(2, kind);
    row.bind(3, oldId);
    if (!row.executeStep()) return std::nullopt;
    return row.getColumn(0).getString();
  });
}

}  // namespace vantu::store
