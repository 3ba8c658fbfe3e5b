/*
 * Reads and upserts a user's wechat_settings row. Without a row, wechatSettings answers the
 * WechatSettings defaults: notices on and the inbox. Each setter inserts only its own column, so
 * on an existing row the other setting is left as it is.
 */
#include "store/wechat.h"

#include <SQLiteCpp/Statement.h>

namespace vantu::store {

WechatSettings wechatSettings(Database& db, std::int64_t userId) {
  return db.locked([&](SQLite::Database& c) {
    WechatSettings settings;
    SQLite::Statement row(c, "SELECT notice, folder_id FROM wechat_settings WHERE user_id = ?");
    row.bind(1, static_cast<int64_t>(userId));
    // No row yet: the defaults of WechatSettings stand.
    if (!row.executeStep()) return settings;
    settings.notice = row.getColumn(0).getInt() != 0;
    // A NULL folder leaves folderId empty, which means the inbox.
    if (!row.getColumn(1).isNull()) settings.folderId = row.getColumn(1).getInt64();
    return settings;
  });
}

void setWechatNotice(Database& db, std::int64_t userId, bool notice) {
  db.locked([&](SQLite::Database& c) {
    SQLite::Statement upsert(c,
                             "INSERT INTO wechat_settings (user_id, notice) VALUES (?, ?) "
                             "ON CONFLICT (user_id) DO UPDATE SET notice = excluded.notice");
    upsert.bind(1, static_cast<int64_t>(userId));
    upsert.bind(2, notice ? 1 : 0);
    upsert.exec();
  });
}

void setWechatFolder(Database& db, std::int64_t userId, std::optional<std::int64_t> folderId) {
  db.locked([&](SQLite::Database& c) {
    SQLite::Statement upsert(c,
                             "INSERT INTO wechat_settings (user_id, folder_id) VALUES (?, ?) "
                             "ON CONFLICT (user_id) DO UPDATE SET folder_id = excluded.folder_id");
    upsert.bind(1, static_cast<int64_t>(userId));
    if (folderId)
      upsert.bind(2, static_cast<int64_t>(*folderId));
    else
      upsert.bind(2);
    upsert.exec();
  });
}

}  // namespace vantu::store
