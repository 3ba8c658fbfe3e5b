-- Marks: highlights and annotations inside a card's article. Ids are random
-- 19-digit numbers, the length the reader tells saved marks apart by.
CREATE TABLE marks (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  card_id INTEGER NOT NULL REFERENCES cards(id) ON DELETE CASCADE,
  seq INTEGER NOT NULL,
  type INTEGER NOT NULL,
  color_type INTEGER NOT NULL,
  source_type INTEGER NOT NULL DEFAULT 0,
  text TEXT NOT NULL,
  note_text TEXT,
  start_parent_index INTEGER NOT NULL,
  start_parent_tag_name TEXT NOT NULL,
  start_text_offset INTEGER NOT NULL,
  end_parent_index INTEGER NOT NULL,
  end_parent_tag_name TEXT NOT NULL,
  end_text_offset INTEGER NOT NULL,
  links TEXT NOT NULL DEFAULT '[]',     -- JSON array of addresses
  url TEXT NOT NULL DEFAULT '',
  ratio REAL,
  cover TEXT NOT NULL DEFAULT '',
  is_private INTEGER NOT NULL DEFAULT 0,
  create_time INTEGER NOT NULL,
  update_time INTEGER NOT NULL
);
CREATE INDEX marks_by_created ON marks(user_id, create_time, id);
CREATE INDEX marks_by_card ON marks(card_id, seq);
