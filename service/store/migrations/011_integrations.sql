-- Single-use tickets: the Notion authorisation state and captcha answers. Only a hash of the
-- ticket is kept; using it deletes the row.
CREATE TABLE one_time_tickets (
  hash BLOB PRIMARY KEY,
  purpose TEXT NOT NULL,               -- 'notion-auth' or 'captcha'
  user_id INTEGER REFERENCES users(id) ON DELETE CASCADE,
  bound TEXT NOT NULL DEFAULT '',      -- what the ticket must be presented with (captcha: randstr)
  expire_time INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX one_time_tickets_expiry ON one_time_tickets (expire_time);

-- A user's Notion connection (the local stand-in workspace) and what syncs where.
CREATE TABLE notion_sync (
  user_id INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  workspace TEXT NOT NULL,
  collections_enable INTEGER NOT NULL DEFAULT 0,
  collections_database_id TEXT NOT NULL DEFAULT '',
  collections_last_sync_result TEXT,
  collections_last_sync_time INTEGER,
  collections_reset_time INTEGER,
  annotations_enable INTEGER NOT NULL DEFAULT 0,
  annotations_database_id TEXT NOT NULL DEFAULT '',
  annotations_last_sync_result TEXT,
  annotations_last_sync_time INTEGER,
  annotations_reset_time INTEGER,
  group_ids TEXT NOT NULL DEFAULT '',  -- folder ids joined by ","
  star_target INTEGER NOT NULL DEFAULT 0,
  sync_all INTEGER NOT NULL DEFAULT 0,
  update_time INTEGER NOT NULL
);

-- A user's Readwise connection; the access token is sealed with the service's key.
CREATE TABLE readwise_sync (
  user_id INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  sealed_token BLOB NOT NULL,
  last_sync_result TEXT,
  last_sync_time INTEGER,
  reset_time INTEGER,
  update_time INTEGER NOT NULL
);
