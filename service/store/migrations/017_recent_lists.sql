-- The search box offers the lists (smart folders, folders, tags) the user opened
-- last, not the words typed (the interface keeps those itself).
DROP TABLE search_keywords;
CREATE TABLE list_visits (
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  kind INTEGER NOT NULL,  -- 3 smart folder, 4 folder, 5 tag
  list_id INTEGER NOT NULL,
  visit_time INTEGER NOT NULL,
  PRIMARY KEY (user_id, kind, list_id)
) WITHOUT ROWID;
