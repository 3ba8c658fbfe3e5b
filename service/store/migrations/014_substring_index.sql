-- Keyword conditions and exact-field searches match substrings of the short
-- fields. A trigram index answers LIKE '%…%' without reading every card row;
-- it keeps its own copy of these fields, so a keyword under three characters
-- (which the index cannot narrow) scans the copy instead of the cards.
CREATE VIRTUAL TABLE cards_substrings USING fts5(title, description, target_url, tokenize = 'trigram');
INSERT INTO cards_substrings (rowid, title, description, target_url)
  SELECT id, title, description, target_url FROM cards;
CREATE TRIGGER cards_substrings_insert AFTER INSERT ON cards BEGIN
  INSERT INTO cards_substrings (rowid, title, description, target_url)
  VALUES (new.id, new.title, new.description, new.target_url);
END;
CREATE TRIGGER cards_substrings_delete AFTER DELETE ON cards BEGIN
  DELETE FROM cards_substrings WHERE rowid = old.id;
END;
CREATE TRIGGER cards_substrings_update AFTER UPDATE OF title, description, target_url ON cards BEGIN
  UPDATE cards_substrings SET title = new.title, description = new.description, target_url = new.target_url
  WHERE rowid = new.id;
END;
