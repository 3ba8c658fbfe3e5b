/*
 * Writes imported bookmarks into a user's library and tracks import tasks. ImportWriter receives
 * folder starts, folder ends and links in document order. Folders are found or created at once and
 * kept on a stack. Links are queued with the innermost folder of that moment and written in
 * batches of up to 500 per transaction, skipping addresses already in that folder. Before each
 * batch the keepGoing callback sees the counts and can stop the import, and the import_tasks
 * functions allow one unfinished task per user.
 */
#include "store/imports.h"

#include <ranges>

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include "http/params.h"
#include "store/accounts.h"
#include "store/cards.h"
#include "store/marks.h"
#include "store/tags.h"
#include "transfer/html_escape.h"

namespace vantu::store {
namespace {

constexpr std::size_t kLinksPerTransaction = 500;
// Lengths counted in code points by tidy, except kUrlBytes, which is compared with the URL's byte
// size.
constexpr std::size_t kFolderNameChars = 30;
constexpr std::size_t kTagNameChars = 30;
constexpr std::size_t kTitleChars = 1000;
constexpr std::size_t kDescriptionChars = 10000;
constexpr std::size_t kUrlBytes = 4096;

// The first `chars` code points, whitespace runs collapsed and trimmed.
std::string tidy(std::string_view text, std::size_t chars) {
  std::string out;
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Control characters, newlines and tabs included, become one space unless the output is empty
    // or already ends in one.
    if (c < 0x20 || c == 0x7f) {
      if (!out.empty() && out.back() != ' ') out += ' ';
      continue;
    }
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    // Only bytes not of the form 10xxxxxx start a code point, so continuation bytes go uncounted.
    // With chars 3, "ab cd" stops at c, leaves "ab " and trims to "ab".
    if ((c & 0xC0) != 0x80 && ++count > chars) break;
    out += static_cast<char>(c);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::int64_t folderFor(SQLite::Database& c, std::int64_t userId, std::optional<std::int64_t> parentId,
                       const std::string& name) {
  // Reuses the oldest same-named folder under this parent, ignoring case, so importing a file
  // again lands in the same folders; otherwise appends a new one after its siblings.
  SQLite::Statement find(
      c,
      "SELECT id FROM folders WHERE user_id = ? AND is_inbox = 0 AND parent_id IS ? AND name = ? COLLATE NOCASE "
      "ORDER BY id LIMIT 1");
  find.bind(1, static_cast<int64_t>(userId));
  if (parentId)
    find.bind(2, static_cast<int64_t>(*parentId));
  else
    find.bind(2);
  find.bind(3, name);
  if (find.executeStep()) return find.getColumn(0).getInt64();
  SQLite::Statement insert(
      c,
      "INSERT INTO folders (user_id, parent_id, name, position, create_time) VALUES (?1, ?2, ?3, "
      "(SELECT IFNULL(MAX(position) + 1, 0) FROM folders WHERE user_id = ?1 AND parent_id IS ?2), ?4)");
  insert.bind(1, static_cast<int64_t>(userId));
  if (parentId)
    insert.bind(2, static_cast<int64_t>(*parentId));
  else
    insert.bind(2);
  insert.bind(3, name);
  insert.bind(4, static_cast<int64_t>(nowMs()));
  insert.exec();
  return c.getLastInsertRowid();
}

std::int64_t inboxOf(SQLite::Database& c, std::int64_t userId) {
  SQLite::Statement row(c, "SELECT id FROM folders WHERE user_id = ? AND is_inbox = 1");
  row.bind(1, static_cast<int64_t>(userId));
  row.executeStep();
  return row.getColumn(0).getInt64();
}

// Exact URL match within one folder; the same address elsewhere or in the recycle bin does not
// count.
bool alreadySaved(SQLite::Database& c, std::int64_t userId, std::int64_t folderId, const std::string& url) {
  SQLite::Statement row(
      c, "SELECT 1 FROM cards WHERE user_id = ? AND target_url = ? AND folder_id = ? AND deleted_time IS NULL");
  row.bind(1, static_cast<int64_t>(userId));
  row.bind(2, url);
  row.bind(3, static_cast<int64_t>(folderId));
  return row.executeStep();
}

void insertLink(SQLite::Database& c, std::int64_t userId, std::int64_t folderId, const LinkEntry& link) {
  const std::int64_t now = nowMs();
  const std::string title = tidy(link.title, kTitleChars);
  SQLite::Statement insert(
      c,
      "INSERT INTO cards (user_id, folder_id, type, title, description, target_url, create_time, update_time, "
      "finished, archive_name) VALUES (?, ?, 0, ?, ?, ?, ?, ?, 0, ?)");
  insert.bind(1, static_cast<int64_t>(userId));
  insert.bind(2, static_cast<int64_t>(folderId));
  // A title empty after tidying falls back to the URL; a missing creation time becomes the insert
  // time.
  insert.bind(3, title.empty() ? link.url : title);
  insert.bind(4, tidy(link.description, kDescriptionChars));
  insert.bind(5, link.url);
  insert.bind(6, static_cast<int64_t>(link.createTime.value_or(now)));
  insert.bind(7, static_cast<int64_t>(now));
  // Its page is fetched in the background, after the links saved one by one.
  insert.bind(8, kSnapshotLoading);
  insert.exec();
  std::vector<std::string> paths;
  for (const auto& path : link.tagPaths) {
    std::string tidied;
    // Each '/' segment of the normalised path is tidied to 30 code points and empty ones are
    // dropped, so a path whose segments all vanish adds no tag.
    for (const auto& segment : normaliseTagPath(path) | std::views::split('/')) {
      auto name = tidy(std::string_view(segment.begin(), segment.end()), kTagNameChars);
      if (!name.empty()) tidied += (tidied.empty() ? "" : "/") + name;
    }
    if (!tidied.empty()) paths.push_back(std::move(tidied));
  }
  // Read before the tag and mark writes, whose own inserts may change the last rowid.
  const std::int64_t cardId = c.getLastInsertRowid();
  if (!paths.empty()) addCardTags(c, cardId, ensureTags(c, userId, paths));
  std::int64_t seq = 0;
  for (const auto& highlight : link.highlights) {
    Mark mark;
    mark.cardId = cardId;
    // seq advances for every highlight, even one skipped below for empty text, so it keeps the
    // source index.
    mark.seq = seq++;
    mark.text = http::firstChars(highlight.text, kDescriptionChars);
    if (!highlight.note.empty()) mark.noteText = std::string(http::firstChars(highlight.note, kDescriptionChars));
    if (!mark.text.empty()) insertMark(c, userId, mark);
  }
}

ImportTask readTask(SQLite::Statement& row) {
  return {row.getColumn(0).getInt64(), row.getColumn(1).getInt() != 0, row.getColumn(2).getString(),
          row.getColumn(3).getInt64(), row.getColumn(4).getInt64(),    row.getColumn(5).getInt64()};
}

}  // namespace

std::optional<std::int64_t> startImportTask(Database& db, std::int64_t userId, std::int64_t found) {
  return db.locked([&](SQLite::Database& c) -> std::optional<std::int64_t> {
    // Check and insert share the write lock, so two requests cannot both start a task for one
    // user.
    SQLite::Transaction tx(c, SQLite::TransactionBehavior::IMMEDIATE);
    SQLite::Statement running(c, "SELECT 1 FROM import_tasks WHERE user_id = ? AND over = 0");
    running.bind(1, static_cast<int64_t>(userId));
    if (running.executeStep()) return std::nullopt;
    SQLite::Statement insert(c, "INSERT INTO import_tasks (user_id, found, create_time) VALUES (?, ?, ?)");
    insert.bind(1, static_cast<int64_t>(userId));
    insert.bind(2, static_cast<int64_t>(found));
    insert.bind(3, static_cast<int64_t>(nowMs()));
    insert.exec();
    const std::int64_t id = c.getLastInsertRowid();
    tx.commit();
    return id;
  });
}

bool importRunning(Database& db, std::int64_t userId) {
  return db.locked([&](SQLite::Database& c) {
    SQLite::Statement running(c, "SELECT 1 FROM import_tasks WHERE user_id = ? AND over = 0");
    running.bind(1, static_cast<int64_t>(userId));
    return running.executeStep();
  });
}

std::optional<ImportTask> findImportTask(Database& db, std::int64_t userId, std::int64_t taskId) {
  return db.locked([&](SQLite::Database& c) -> std::optional<ImportTask> {
    SQLite::Statement row(
        c, "SELECT id, over, result, found, imported, skipped FROM import_tasks WHERE id = ? AND user_id = ?");
    row.bind(1, static_cast<int64_t>(taskId));
    row.bind(2, static_cast<int64_t>(userId));
    if (!row.executeStep()) return std::nullopt;
    return readTask(row);
  });
}

void recordImportProgress(Database& db, std::int64_t taskId, const ImportCounts& counts) {
  db.locked([&](SQLite::Database& c) {
    SQLite::Statement update(c, "UPDATE import_tasks SET imported = ?, skipped = ? WHERE id = ?");
    update.bind(1, static_cast<int64_t>(counts.imported));
    update.bind(2, static_cast<int64_t>(counts.skipped));
    update.bind(3, static_cast<int64_t>(taskId));
    update.exec();
  });
}

void finishImportTask(Database& db, std::int64_t taskId, const std::string& result, const ImportCounts& counts) {
  db.locked([&](SQLite::Database& c) {
    SQLite::Statement update(
        c, "UPDATE import_tasks SET over = 1, result = ?, imported = ?, skipped = ?, finish_time = ? WHERE id = ?");
    update.bind(1, result);
    update.bind(2, static_cast<int64_t>(counts.imported));
    update.bind(3, static_cast<int64_t>(counts.skipped));
    update.bind(4, static_cast<int64_t>(nowMs()));
    update.bind(5, static_cast<int64_t>(taskId));
    update.exec();
  });
}

void failInterruptedImports(Database& db) {
  db.locked([&](SQLite::Database& c) {
    // Marks every unfinished task of every user as over, keeping the last recorded counts.
    SQLite::Statement update(
        c, "UPDATE import_tasks SET over = 1, result = 'The import was interrupted', finish_time = ? WHERE over = 0");
    update.bind(1, static_cast<int64_t>(nowMs()));
    update.exec();
  });
}

// The inbox id is read once; links outside any folder go there.
ImportWriter::ImportWriter(Database& db, std::int64_t userId, std::function<bool(const ImportCounts&)> keepGoing)
    : db_(db),
      userId_(userId),
      inbox_(db.locked([&](SQLite::Database& c) { return inboxOf(c, userId); })),
      keepGoing_(std::move(keepGoing)) {}

// A blank name becomes Untitled. The folder is created or reused in its own transaction at once,
// not with the batched links, and parents each later folderStart until folderEnd pops it.
bool ImportWriter::folderStart(std::string_view name) {
  std::string tidied = tidy(name, kFolderNameChars);
  if (tidied.empty()) tidied = "Untitled";
  std::optional<std::int64_t> parent;
  if (!open_.empty()) parent = open_.back();
  open_.push_back(db_.locked([&](SQLite::Database& c) {
    SQLite::Transaction tx(c, SQLite::TransactionBehavior::IMMEDIATE);
    const std::int64_t id = folderFor(c, userId_, parent, tidied);
    touchLibrary(c, userId_);
    tx.commit();
    return id;
  }));
  return true;
}

bool ImportWriter::folderEnd() {
  // An end with no open folder is ignored.
  if (!open_.empty()) open_.pop_back();
  return true;
}

bool ImportWriter::link(LinkEntry link) {
  // Decided without the database, so a file of addresses that can never be cards costs no writes.
  if (!transfer::isWebAddress(link.url) || link.url.size() > kUrlBytes) {
    ++counts_.skipped;
    return true;
  }
  // The folder id is fixed now, so later folder ends do not affect queued links.
  pending_.emplace_back(open_.empty() ? inbox_ : open_.back(), std::move(link));
  // Flushes when the queue reaches 500; false from flush means stop.
  return pending_.size() < kLinksPerTransaction || flush();
}

// Writes whatever the last partial batch holds.
bool ImportWriter::finish() { return pending_.empty() || flush(); }

bool ImportWriter::flush() {
  // The callback sees counts so far, not including the queued links; when it says stop, nothing is
  // written and the queue is kept.
  if (!keepGoing_(counts_)) return false;
  db_.locked([&](SQLite::Database& c) {
    SQLite::Transaction tx(c, SQLite::TransactionBehavior::IMMEDIATE);
    for (const auto& [folderId, link] : pending_) {
      // Earlier inserts of this batch are visible inside the transaction, so duplicates within one
      // batch are skipped too.
      if (alreadySaved(c, userId_, folderId, link.url)) {
        ++counts_.skipped;
        continue;
      }
      insertLink(c, userId_, folderId, link);
      ++counts_.imported;
    }
    // One touchLibrary per batch, not per link.
    touchLibrary(c, userId_);
    tx.commit();
  });
  pending_.clear();
  return true;
}

}  // namespace vantu::store
