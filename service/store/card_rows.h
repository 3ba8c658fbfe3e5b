// Shared by the card store files: the column list and how a row becomes a Card.
#pragma once

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include "store/cards.h"

namespace vantu::store::rows {

// `c` is the cards table; `markCount` leaves out suggestions (kSuggestedMark). Website articles leave their (large)
// content out of list rows; memos and clips keep theirs, since lists show it.
inline constexpr const char* kListColumns =
    "c.id, c.folder_id, c.type, c.title, c.description, c.target_url, "
    "CASE WHEN c.type IN (1, 2) THEN c.content ELSE '' END, c.article_name, c.archive_name, "
    "c.resource_url, c.cover, c.cover_original, c.content <> '', c.star, c.archiving, "
    "c.visit_count, c.create_time, c.update_time, c.deleted_time, "
    "(SELECT COUNT(*) FROM marks m WHERE m.card_id = c.id AND m.source_type <> 1), c.finished";
inline constexpr const char* kDetailColumns =
    "c.id, c.folder_id, c.type, c.title, c.description, c.target_url, c.content, "
    "c.article_name, c.archive_name, c.resource_url, c.cover, c.cover_original, "
    "c.content <> '', c.star, c.archiving, c.visit_count, c.create_time, c.update_time, "
    "c.deleted_time, (SELECT COUNT(*) FROM marks m WHERE m.card_id = c.id AND m.source_type <> 1), c.finished";

Card read(SQLite::Statement& row);
// Fills in the tags of the cards (one query for all of them).
void attachTags(SQLite::Database& db, std::vector<Card>& cards);
std::vector<Card> readAll(SQLite::Database& db, SQLite::Statement& rows);

// Binds a list of ids as "?, ?, ?" placeholders starting at `first`.
std::string placeholders(std::size_t count);

}  // namespace vantu::store::rows
