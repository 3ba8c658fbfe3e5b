-- A user's live cards in id order, the order of the full-text index's hits:
-- a search with hits in most of the library counts them by walking both side
-- by side instead of looking each hit up.
CREATE INDEX cards_live_by_id ON cards(user_id, archiving, id) WHERE deleted_time IS NULL;
