-- Bookmark-file imports, e-mailed library exports and the WeChat saving settings.
CREATE TABLE import_tasks (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  over INTEGER NOT NULL DEFAULT 0,
  result TEXT NOT NULL DEFAULT '',      -- "success" or what went wrong
  found INTEGER NOT NULL DEFAULT 0,     -- links in the file
  imported INTEGER NOT NULL DEFAULT 0,  -- cards created
  skipped INTEGER NOT NULL DEFAULT 0,   -- already saved in the same folder, or not a web address
  create_time INTEGER NOT NULL,
  finish_time INTEGER
);
CREATE INDEX import_tasks_user ON import_tasks(user_id, over);

CREATE TABLE export_mails (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  email TEXT NOT NULL,
  create_time INTEGER NOT NULL
);
CREATE INDEX export_mails_user ON export_mails(user_id, create_time);

CREATE TABLE wechat_settings (
  user_id INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  notice INTEGER NOT NULL DEFAULT 1,
  folder_id INTEGER REFERENCES folders(id) ON DELETE SET NULL
);
