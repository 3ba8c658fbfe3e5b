-- Searches and mark lists test each hit's owner, state and folder. Keyed by id,
-- this index answers that without reading the card's row, whose article text
-- can run to many pages (the state columns come after it).
CREATE INDEX cards_state_by_id ON cards(id, user_id, deleted_time, archiving, folder_id, type, star, create_time);
-- Address order, like the other list orders, from the index alone.
CREATE INDEX cards_by_url_order ON cards(user_id, archiving, target_url, id) WHERE deleted_time IS NULL;
-- Live cards per user, folder and archived state, kept by triggers, so a list
-- without other filters knows its total without counting its cards.
CREATE TABLE card_counts (
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  folder_id INTEGER NOT NULL,
  archiving INTEGER NOT NULL,
  live INTEGER NOT NULL,
  PRIMARY KEY (user_id, folder_id, archiving)
) WITHOUT ROWID;
INSERT INTO card_counts (user_id, folder_id, archiving, live)
  SELECT user_id, folder_id, archiving, COUNT(*) FROM cards WHERE deleted_time IS NULL GROUP BY 1, 2, 3;
CREATE TRIGGER card_counts_insert AFTER INSERT ON cards WHEN new.deleted_time IS NULL BEGIN
  INSERT INTO card_counts (user_id, folder_id, archiving, live) VALUES (new.user_id, new.folder_id, new.archiving, 1)
    ON CONFLICT DO UPDATE SET live = live + 1;
END;
CREATE TRIGGER card_counts_delete AFTER DELETE ON cards WHEN old.deleted_time IS NULL BEGIN
  UPDATE card_counts SET live = live - 1
    WHERE user_id = old.user_id AND folder_id = old.folder_id AND archiving = old.archiving;
END;
CREATE TRIGGER card_counts_update AFTER UPDATE OF user_id, folder_id, archiving, deleted_time ON cards BEGIN
  UPDATE card_counts SET live = live - 1
    WHERE old.deleted_time IS NULL AND user_id = old.user_id AND folder_id = old.folder_id AND archiving = old.archiving;
  INSERT INTO card_counts (user_id, folder_id, archiving, live)
    SELECT new.user_id, new.folder_id, new.archiving, 1 WHERE new.deleted_time IS NULL
    ON CONFLICT DO UPDATE SET live = live + 1;
END;
