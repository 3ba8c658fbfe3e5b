-- Folders, cards, tags and the full-text index over cards.
CREATE TABLE folders (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  parent_id INTEGER REFERENCES folders(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  position INTEGER NOT NULL DEFAULT 0,
  archiving INTEGER NOT NULL DEFAULT 0,
  is_inbox INTEGER NOT NULL DEFAULT 0,
  cover_type INTEGER,
  cover_content TEXT NOT NULL DEFAULT '',
  cover_adaptive INTEGER NOT NULL DEFAULT 0,
  create_time INTEGER NOT NULL
);
CREATE INDEX folders_user ON folders(user_id, parent_id);
CREATE UNIQUE INDEX folders_one_inbox ON folders(user_id) WHERE is_inbox = 1;

CREATE TABLE cards (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  folder_id INTEGER NOT NULL REFERENCES folders(id),
  type INTEGER NOT NULL,
  title TEXT NOT NULL DEFAULT '',
  description TEXT NOT NULL DEFAULT '',
  target_url TEXT NOT NULL DEFAULT '',
  content TEXT NOT NULL DEFAULT '',
  plain_text TEXT NOT NULL DEFAULT '',  -- content without markup, for the full-text index
  article_name TEXT NOT NULL DEFAULT '',
  archive_name TEXT NOT NULL DEFAULT '',
  resource_url TEXT NOT NULL DEFAULT '',
  cover TEXT NOT NULL DEFAULT '',
  cover_original TEXT NOT NULL DEFAULT '',
  archive_imgs TEXT NOT NULL DEFAULT '',
  star INTEGER NOT NULL DEFAULT 0,
  archiving INTEGER NOT NULL DEFAULT 0,
  visit_count INTEGER NOT NULL DEFAULT 0,
  last_visit_time INTEGER,
  history_time INTEGER,                 -- cleared when the visit history is cleaned
  deleted_time INTEGER,                 -- set while the card is in the recycle bin
  create_time INTEGER NOT NULL,
  update_time INTEGER NOT NULL
);
CREATE INDEX cards_by_created ON cards(user_id, archiving, create_time, id) WHERE deleted_time IS NULL;
CREATE INDEX cards_by_folder ON cards(folder_id, archiving, create_time, id) WHERE deleted_time IS NULL;
CREATE INDEX cards_by_title ON cards(user_id, archiving, title COLLATE NOCASE, id) WHERE deleted_time IS NULL;
CREATE INDEX cards_by_updated ON cards(user_id, archiving, update_time, id) WHERE deleted_time IS NULL;
CREATE INDEX cards_deleted ON cards(user_id, deleted_time) WHERE deleted_time IS NOT NULL;
CREATE INDEX cards_by_url ON cards(user_id, target_url);

CREATE TABLE tags (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  parent_id INTEGER REFERENCES tags(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  path TEXT NOT NULL,                   -- "Reading/Books"
  rank INTEGER NOT NULL DEFAULT 0,
  create_time INTEGER NOT NULL
);
CREATE UNIQUE INDEX tags_path ON tags(user_id, path);
CREATE INDEX tags_parent ON tags(parent_id);

CREATE TABLE card_tags (
  card_id INTEGER NOT NULL REFERENCES cards(id) ON DELETE CASCADE,
  tag_id INTEGER NOT NULL REFERENCES tags(id) ON DELETE CASCADE,
  PRIMARY KEY (card_id, tag_id)
) WITHOUT ROWID;
CREATE INDEX card_tags_tag ON card_tags(tag_id, card_id);

-- Ids of an earlier system, kept so old links still open.
CREATE TABLE legacy_ids (
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  kind TEXT NOT NULL,                   -- "card" or "mark"
  old_id TEXT NOT NULL,
  new_id TEXT NOT NULL,
  PRIMARY KEY (user_id, kind, old_id)
) WITHOUT ROWID;

CREATE TABLE search_keywords (
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  keyword TEXT NOT NULL,
  used_time INTEGER NOT NULL,
  PRIMARY KEY (user_id, keyword)
) WITHOUT ROWID;

CREATE VIRTUAL TABLE cards_fts USING fts5(
  title, description, target_url, plain_text,
  content = 'cards', content_rowid = 'id',
  tokenize = 'unicode61 remove_diacritics 2'
);
CREATE TRIGGER cards_fts_insert AFTER INSERT ON cards BEGIN
  INSERT INTO cards_fts (rowid, title, description, target_url, plain_text)
  VALUES (new.id, new.title, new.description, new.target_url, new.plain_text);
END;
CREATE TRIGGER cards_fts_delete AFTER DELETE ON cards BEGIN
  INSERT INTO cards_fts (cards_fts, rowid, title, description, target_url, plain_text)
  VALUES ('delete', old.id, old.title, old.description, old.target_url, old.plain_text);
END;
CREATE TRIGGER cards_fts_update AFTER UPDATE OF title, description, target_url, plain_text ON cards BEGIN
  INSERT INTO cards_fts (cards_fts, rowid, title, description, target_url, plain_text)
  VALUES ('delete', old.id, old.title, old.description, old.target_url, old.plain_text);
  INSERT INTO cards_fts (rowid, title, description, target_url, plain_text)
  VALUES (new.id, new.title, new.description, new.target_url, new.plain_text);
END;
