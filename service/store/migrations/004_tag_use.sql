-- When a tag was last put on a card, for the picker's recent tags.
ALTER TABLE tags ADD COLUMN use_time INTEGER;
CREATE INDEX tags_by_use ON tags(user_id, use_time) WHERE use_time IS NOT NULL;
CREATE INDEX tags_by_parent_rank ON tags(user_id, parent_id, rank);
