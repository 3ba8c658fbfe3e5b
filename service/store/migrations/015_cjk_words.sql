-- The full-text index again, with a tokenizer that splits Chinese and Japanese
-- text into characters (unicode61 took a whole unspaced sentence as one word,
-- so no word of it could be found).
DROP TRIGGER cards_fts_insert;
DROP TRIGGER cards_fts_delete;
DROP TRIGGER cards_fts_update;
DROP TABLE cards_fts;
CREATE VIRTUAL TABLE cards_fts USING fts5(
  title, description, target_url, plain_text,
  content = 'cards', content_rowid = 'id',
  tokenize = 'vantu_words remove_diacritics 2'
);
INSERT INTO cards_fts (cards_fts) VALUES ('rebuild');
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
