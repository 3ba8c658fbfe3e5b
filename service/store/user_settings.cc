/*
 * Keeps one user_settings row per user, created on demand by ensureRow before each read or write,
 * so a user without a row reads the column defaults. Setters go through update, which binds the
 * user id to the last placeholder of its statement. mailSettings also resolves the stored default
 * tag paths to tags that still exist and gives a user without a mail prefix a new random one,
 * which prefixFree checks against other users' prefixes.
 */
#include "store/user_settings.h"

#include <sodium.h>

#include <SQLiteCpp/Statement.h>
#include <nlohmann/json.hpp>

#include "store/tags.h"

namespace vantu::store {
namespace {

constexpr std::size_t kPrefixLength = 10;

void ensureRow(SQLite::Database& c, std::int64_t userId) {
  // OR IGNORE makes this a no-op once the row exists.
  SQLite::Statement insert(c, "INSERT OR IGNORE INTO user_settings (user_id) VALUES (?)");
  insert.bind(1, static_cast<int64_t>(userId));
  insert.exec();
}

// Lower-case letters and digits: valid in any mail system's local part.
std::string newPrefix() {
  static constexpr char kAlphabet[] = "abcdefghijkmnpqrstuvwxyz23456789";
  std::string prefix;
  // randombytes_uniform gives an unbiased index; sizeof minus one leaves out the terminating null,
  // so each of the ten characters comes from the alphabet.
  for (std::size_t i = 0; i < kPrefixLength; ++i) prefix += kAlphabet[randombytes_uniform(sizeof kAlphabet - 1)];
  return prefix;
}

bool prefixFree(SQLite::Database& c, std::int64_t userId, const std::string& prefix) {
  // The user's own row is excluded, so keeping one's current prefix counts as free.
  SQLite::Statement taken(c, "SELECT 1 FROM user_settings WHERE mail_prefix = ? AND user_id <> ?");
  taken.bind(1, prefix);
  taken.bind(2, static_cast<int64_t>(userId));
  return !taken.executeStep();
}

template <class Bind>
void update(Database& db, std::int64_t userId, const char* sql, Bind bind) {
  db.locked([&](SQLite::Database& c) {
    ensureRow(c, userId);
    SQLite::Statement statement(c, sql);
    bind(statement);
    // The user id is bound to the last parameter, so each statement given here must end with its
    // user_id placeholder; bind fills the ones before it.
    statement.bind(statement.getBindParameterCount(), static_cast<int64_t>(userId));
    statement.exec();
  });
}

}  // namespace

std::string aiLanguage(Database& db, std::int64_t userId) {
  return db.locked([&](SQLite::Database& c) {
    ensureRow(c, userId);
    SQLite::Statement row(c, "SELECT ai_language FROM user_settings WHERE user_id = ?");
    row.bind(1, static_cast<int64_t>(userId));
    // ensureRow above guarantees the row, so this step finds one.
    row.executeStep();
    return row.getColumn(0).getString();
  });
}

void setAiLanguage(Database& db, std::int64_t userId, const std::string& language) {
  update(db, userId, "UPDATE user_settings SET ai_language = ? WHERE user_id = ?",
         [&](SQLite::Statement& s) { s.bind(1, language); });
}

OnboardingState visitOnboarding(Database& db, std::int64_t userId) {
  return db.locked([&](SQLite::Database& c) {
    ensureRow(c, userId);
    SQLite::Statement row(c, "SELECT onboarding_seen, recommend_saved FROM user_settings WHERE user_id = ?");
    row.bind(1, static_cast<int64_t>(userId));
    row.executeStep();
    // firstVisit is read before the update below marks onboarding as seen, so only the call that
    // finds onboarding_seen at 0 answers true; later calls read 1.
    OnboardingState state{row.getColumn(0).getInt() == 0, row.getColumn(1).getInt() != 0};
    SQLite::Statement seen(c, "UPDATE user_settings SET onboarding_seen = 1 WHERE user_id = ?");
    seen.bind(1, static_cast<int64_t>(userId));
    seen.exec();
    return state;
  });
}

void setRecommendSaved(Database& db, std::int64_t userId) {
  update(db, userId, "UPDATE user_settings SET recommend_saved = 1 WHERE user_id = ?", [](SQLite::Statement&) {});
}

MailSettings mailSettings(Database& db, std::int64_t userId) {
  return db.locked([&](SQLite::Database& c) {
    ensureRow(c, userId);
    // The folder conditions sit in the ON clause, so a folder that is gone, belongs to another
    // user or is archiving leaves f.id NULL and folderId empty, which means the inbox.
    SQLite::Statement row(
        c,
        "SELECT mail_open, mail_prefix, f.id, mail_tag_paths FROM user_settings s "
        "LEFT JOIN folders f ON f.id = s.mail_folder_id AND f.user_id = s.user_id AND f.archiving = 0 "
        "WHERE s.user_id = ?");
    row.bind(1, static_cast<int64_t>(userId));
    row.executeStep();
    MailSettings settings;
    settings.open = row.getColumn(0).getInt() != 0;
    if (!row.getColumn(1).isNull()) settings.prefix = row.getColumn(1).getString();
    if (!row.getColumn(2).isNull()) settings.folderId = row.getColumn(2).getInt64();
    // Parsing without exceptions turns malformed JSON into a discarded value; it and any non-array
    // fall back to an empty list, and non-string entries are skipped.
    const auto paths = nlohmann::json::parse(row.getColumn(3).getString(), nullptr, false);
    SQLite::Statement tag(c, "SELECT id FROM tags WHERE user_id = ? AND path = ?");
    for (const auto& path : paths.is_array() ? paths : nlohmann::json::array()) {
      if (!path.is_string()) continue;
      tag.reset();
      tag.bind(1, static_cast<int64_t>(userId));
      tag.bind(2, path.get<std::string>());
      // A stored path whose tag no longer exists is left out of the answer but stays in the row.
      if (tag.executeStep()) settings.tags.emplace_back(tag.getColumn(0).getInt64(), path.get<std::string>());
    }
    if (settings.prefix.empty()) {
      // A prefix is drawn again until no other user holds it, then stored, so later calls find it
      // set and keep it.
      do settings.prefix = newPrefix();
      while (!prefixFree(c, userId, settings.prefix));
      SQLite::Statement store(c, "UPDATE user_settings SET mail_prefix = ? WHERE user_id = ?");
      store.bind(1, settings.prefix);
      store.bind(2, static_cast<int64_t>(userId));
      store.exec();
    }
    return settings;
  });
}

void setMailOpen(Database& db, std::int64_t userId, bool open) {
  update(db, userId, "UPDATE user_settings SET mail_open = ? WHERE user_id = ?",
         [&](SQLite::Statement& s) { s.bind(1, open ? 1 : 0); });
}

bool setMailPrefix(Database& db, std::int64_t userId, const std::string& prefix) {
  return db.locked([&](SQLite::Database& c) {
    ensureRow(c, userId);
    // A taken prefix leaves the stored one unchanged.
    if (!prefixFree(c, userId, prefix)) return false;
    SQLite::Statement store(c, "UPDATE user_settings SET mail_prefix = ? WHERE user_id = ?");
    store.bind(1, prefix);
    store.bind(2, static_cast<int64_t>(userId));
    store.exec();
    return true;
  });
}

void setMailFolder(Database& db, std::int64_t userId, std::int64_t folderId) {
  update(db, userId, "UPDATE user_settings SET mail_folder_id = ? WHERE user_id = ?",
         [&](SQLite::Statement& s) { s.bind(1, static_cast<int64_t>(folderId)); });
}

void setMailTags(Database& db, std::int64_t userId, const std::vector<std::string>& tagPaths) {
  // The tags are created first, in their own locked call; the paths are then stored as the JSON
  // array of the strings passed in.
  db.locked([&](SQLite::Database& c) { (void)ensureTags(c, userId, tagPaths); });
  update(db, userId, "UPDATE user_settings SET mail_tag_paths = ? WHERE user_id = ?",
         [&](SQLite::Statement& s) { s.bind(1, nlohmann::json(tagPaths).dump()); });
}

}  // namespace vantu::store
