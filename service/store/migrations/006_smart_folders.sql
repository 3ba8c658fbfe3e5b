-- Smart folders: saved card queries, ordered by position.
CREATE TABLE smart_folders (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  keywords TEXT NOT NULL DEFAULT '[]',  -- JSON array of {keyword, filterType}
  filters TEXT NOT NULL DEFAULT '',     -- card types joined with ","
  article_state INTEGER NOT NULL DEFAULT 0,
  filter_condition INTEGER NOT NULL DEFAULT 0,
  show_mark INTEGER NOT NULL DEFAULT 0,
  show_star_target INTEGER NOT NULL DEFAULT 0,
  show_unread INTEGER NOT NULL DEFAULT 0,
  create_time_interval_type INTEGER NOT NULL DEFAULT 0,
  cover_type INTEGER,
  cover_content TEXT NOT NULL DEFAULT '',
  cover_adaptive INTEGER NOT NULL DEFAULT 0,
  position INTEGER NOT NULL DEFAULT 0,
  create_time INTEGER NOT NULL
);
CREATE INDEX smart_folders_user ON smart_folders(user_id, position);
