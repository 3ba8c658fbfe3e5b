-- Share links, insights, and the per-user reader settings: custom actions,
-- parsing site lists, AI language, onboarding and e-mail saving.

-- One share link per item and kind (1 image, 2 link); `name` is the public,
-- unguessable part of the link.
CREATE TABLE shares (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  card_id INTEGER REFERENCES cards(id) ON DELETE CASCADE,
  mark_id INTEGER REFERENCES marks(id) ON DELETE CASCADE,
  kind INTEGER NOT NULL,
  name TEXT NOT NULL UNIQUE,
  allow_access INTEGER NOT NULL,
  show_highlight INTEGER NOT NULL DEFAULT 0,
  show_note INTEGER NOT NULL DEFAULT 0,
  create_time INTEGER NOT NULL,
  CHECK ((card_id IS NULL) <> (mark_id IS NULL))
);
CREATE UNIQUE INDEX shares_card ON shares(card_id, kind) WHERE card_id IS NOT NULL;
CREATE UNIQUE INDEX shares_mark ON shares(mark_id, kind) WHERE mark_id IS NOT NULL;
CREATE INDEX shares_user ON shares(user_id);

-- The card (and mark) a user got from a share, so collecting again reopens it.
CREATE TABLE share_collections (
  share_id INTEGER NOT NULL REFERENCES shares(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  card_id INTEGER NOT NULL REFERENCES cards(id) ON DELETE CASCADE,
  mark_id INTEGER REFERENCES marks(id) ON DELETE SET NULL,
  PRIMARY KEY (share_id, user_id)
) WITHOUT ROWID;

CREATE TABLE insights (
  card_id INTEGER PRIMARY KEY REFERENCES cards(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  status INTEGER NOT NULL,
  summary_result INTEGER NOT NULL DEFAULT 0,
  ai_mark_result INTEGER NOT NULL DEFAULT 0,
  summary TEXT NOT NULL DEFAULT '',
  qas TEXT NOT NULL DEFAULT '[]',       -- JSON [{q, a}]
  more_qas TEXT NOT NULL DEFAULT '[]',  -- JSON [{q, a}]
  is_read INTEGER NOT NULL DEFAULT 0,
  rate INTEGER NOT NULL DEFAULT 0,
  update_time INTEGER NOT NULL
);
CREATE INDEX insights_user ON insights(user_id);

CREATE TABLE custom_actions (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  url TEXT NOT NULL,
  type INTEGER NOT NULL DEFAULT 1,
  cover_type INTEGER,
  cover_content TEXT NOT NULL DEFAULT '',
  cover_adaptive INTEGER NOT NULL DEFAULT 0,
  position INTEGER NOT NULL,
  create_time INTEGER NOT NULL
);
CREATE INDEX custom_actions_user ON custom_actions(user_id, position);

CREATE TABLE article_sites (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  type INTEGER NOT NULL,                -- 1 a whole domain, 2 one address
  url TEXT NOT NULL,
  allow INTEGER NOT NULL,
  create_time INTEGER NOT NULL,
  UNIQUE (user_id, allow, type, url)
);

CREATE TABLE user_settings (
  user_id INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  ai_language TEXT NOT NULL DEFAULT 'English',
  onboarding_seen INTEGER NOT NULL DEFAULT 0,
  recommend_saved INTEGER NOT NULL DEFAULT 0,
  mail_open INTEGER NOT NULL DEFAULT 0,
  mail_prefix TEXT UNIQUE,
  mail_folder_id INTEGER REFERENCES folders(id) ON DELETE SET NULL,
  mail_tag_paths TEXT NOT NULL DEFAULT '[]'  -- JSON array of tag paths
);
