-- Searches and mark lists test each hit's owner, state and folder. Keyed by id,
-- this index answers that without reading the card's row, whose article text
-- can run to many pages (the state columns come after it).
CREATE INDEX cards_state_by_id ON cards(id, user_id, deleted_time, archiving, folder_id, type, star, create_time);
-- Address order, like the other list orders, from the index alone.
CREATE INDEX cards_by_url_order ON cards(user_id, archiving, target_url, id) WHERE deleted_time IS NULL;
