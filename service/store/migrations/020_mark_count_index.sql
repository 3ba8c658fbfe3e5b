-- The mark lists' totals count a user's own marks (not suggestions) of live
-- cards: this index answers that from the index alone instead of reading every
-- mark's row, text and all.
CREATE INDEX marks_by_user_source ON marks(user_id, source_type, card_id);
