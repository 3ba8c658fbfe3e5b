/*
 * Keeps each user's custom actions in custom_actions. Every query is filtered by user_id, and
 * every call runs on the writing connection through db.locked. The position column sets the order
 * that listCustomActions returns, with id breaking ties. createCustomAction appends after the
 * user's highest position, and sortCustomActions rewrites positions inside one transaction.
 * updateCustomAction changes only the fields that are set, binding NULL for the others.
 */
#include "store/custom_actions.h"

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

namespace vantu::store {

std::vector<CustomAction> listCustomActions(Database& db, std::int64_t userId) {
  return db.locked([&](SQLite::Database& c) {
    SQLite::Statement rows(c,
                           "SELECT id, name, url, type, cover_type, cover_content, cover_adaptive, position "
                           "FROM custom_actions WHERE user_id = ? ORDER BY position, id");
    rows.bind(1, static_cast<int64_t>(userId));
    std::vector<CustomAction> actions;
    while (rows.executeStep()) {
      CustomAction a;
      a.id = rows.getColumn(0).getInt64();
      a.name = rows.getColumn(1).getString();
      a.url = rows.getColumn(2).getString();
      a.type = rows.getColumn(3).getInt();
      // A NULL cover_type stays an empty optional, which is not the same as any icon type.
      if (!rows.getColumn(4).isNull()) a.coverType = rows.getColumn(4).getInt();
      a.coverContent = rows.getColumn(5).getString();
      a.coverAdaptive = rows.getColumn(6).getInt() != 0;
      a.position = rows.getColumn(7).getInt64();
      actions.push_back(std::move(a));
    }
    return actions;
  });
}

CustomAction createCustomAction(Database& db, std::int64_t userId, const CustomAction& action) {
  return db.locked([&](SQLite::Database& c) {
    SQLite::Statement insert(
        c,
        "INSERT INTO custom_actions (user_id, name, url, type, cover_type, cover_content, cover_adaptive, "
        "position, create_time) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, "
        "(SELECT IFNULL(MAX(position) + 1, 0) FROM custom_actions WHERE user_id = ?1), ?8)");
    insert.bind(1, static_cast<int64_t>(userId));
    insert.bind(2, action.name);
    insert.bind(3, action.url);
    insert.bind(4, action.type);
    if (action.coverType)
      insert.bind(5, *action.coverType);
    else
      insert.bind(5);
    insert.bind(6, action.coverContent);
    insert.bind(7, action.coverAdaptive ? 1 : 0);
    insert.bind(8, static_cast<int64_t>(nowMs()));
    insert.exec();
    CustomAction created = action;
    // The rowid is that of the row just inserted on this connection, read while the lock is still
    // held.
    created.id = c.getLastInsertRowid();
    // The position was chosen by SQL, so it is read back; any position in the caller's action is
    // ignored.
    SQLite::Statement position(c, "SELECT position FROM custom_actions WHERE id = ?");
    position.bind(1, static_cast<int64_t>(created.id));
    position.executeStep();
    created.position = position.getColumn(0).getInt64();
    return created;
  });
}

bool updateCustomAction(Database& db, std::int64_t userId, std::int64_t id, const CustomActionChanges& changes) {
  return db.locked([&](SQLite::Database& c) {
    // Absent fields are bound as NULL and IFNULL keeps the current value, so only cover_type can
    // be cleared this way. A coverType of -1 sets cover_type to NULL and cover_content to '', even
    // when a coverContent is also given.
    SQLite::Statement update(c,
                             "UPDATE custom_actions SET name = IFNULL(?1, name), url = IFNULL(?2, url), "
                             "cover_type = CASE WHEN ?3 IS NULL THEN cover_type WHEN ?3 = -1 THEN NULL ELSE ?3 END, "
                             "cover_content = CASE WHEN ?3 = -1 THEN '' ELSE IFNULL(?4, cover_content) END, "
                             "cover_adaptive = IFNULL(?5, cover_adaptive) WHERE id = ?6 AND user_id = ?7");
    if (changes.name)
      update.bind(1, *changes.name);
    else
      update.bind(1);
    if (changes.url)
      update.bind(2, *changes.url);
    else
      update.bind(2);
    if (changes.coverType)
      update.bind(3, *changes.coverType);
    else
      update.bind(3);
    if (changes.coverContent)
      update.bind(4, *changes.coverContent);
    else
      update.bind(4);
    if (changes.coverAdaptive)
      update.bind(5, *changes.coverAdaptive ? 1 : 0);
    else
      update.bind(5);
    update.bind(6, static_cast<int64_t>(id));
    update.bind(7, static_cast<int64_t>(userId));
    // exec returns the number of rows matched. False means the id does not exist or is not this
    // user's.
    return update.exec() > 0;
  });
}

bool deleteCustomAction(Database& db, std::int64_t userId, std::int64_t id) {
  return db.locked([&](SQLite::Database& c) {
    SQLite::Statement remove(c, "DELETE FROM custom_actions WHERE id = ? AND user_id = ?");
    remove.bind(1, static_cast<int64_t>(id));
    remove.bind(2, static_cast<int64_t>(userId));
    return remove.exec() > 0;
  });
}

bool sortCustomActions(Database& db, std::int64_t userId, const std::vector<std::int64_t>& ids) {
  return db.locked([&](SQLite::Database& c) {
    // IMMEDIATE takes the write lock at the start. If tx is destroyed without commit, the shift
    // below is undone too.
    SQLite::Transaction tx(c, SQLite::TransactionBehavior::IMMEDIATE);
    // Unlisted actions keep their order after the listed ones.
    SQLite::Statement shift(c, "UPDATE custom_actions SET position = position + ? WHERE user_id = ?");
    // Moving every position up by the number of listed ids clears 0..n-1 for them. For actions
    // A=0, B=1, C=2 and ids {C, A}, the shift gives 2, 3, 4; then C becomes 0 and A becomes 1,
    // while B stays at 3, giving the order C, A, B.
    shift.bind(1, static_cast<int64_t>(ids.size()));
    shift.bind(2, static_cast<int64_t>(userId));
    shift.exec();
    SQLite::Statement place(c, "UPDATE custom_actions SET position = ? WHERE id = ? AND user_id = ?");
    for (std::size_t i = 0; i < ids.size(); ++i) {
      // Resetting the one prepared statement lets it be bound again for each id.
      place.reset();
      // Index i becomes the position. An id listed twice ends at its later index.
      place.bind(1, static_cast<int64_t>(i));
      place.bind(2, static_cast<int64_t>(ids[i]));
      place.bind(3, static_cast<int64_t>(userId));
      if (place.exec() == 0) return false;  // the transaction rolls back
    }
    tx.commit();
    return true;
  });
}

}  // namespace vantu::store
