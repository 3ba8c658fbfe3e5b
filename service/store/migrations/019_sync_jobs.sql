-- Syncs run in the background: each kind keeps the error of its last failed run and how many
-- items its last run sent.
ALTER TABLE notion_sync ADD COLUMN collections_last_sync_error TEXT NOT NULL DEFAULT '';
ALTER TABLE notion_sync ADD COLUMN collections_last_sync_count INTEGER NOT NULL DEFAULT 0;
ALTER TABLE notion_sync ADD COLUMN annotations_last_sync_error TEXT NOT NULL DEFAULT '';
ALTER TABLE notion_sync ADD COLUMN annotations_last_sync_count INTEGER NOT NULL DEFAULT 0;
ALTER TABLE readwise_sync ADD COLUMN last_sync_error TEXT NOT NULL DEFAULT '';
ALTER TABLE readwise_sync ADD COLUMN last_sync_count INTEGER NOT NULL DEFAULT 0;

-- What the stand-ins of Notion and Readwise have received: one row per synced card or mark and
-- destination ("notion:<database id>" or "readwise").
CREATE TABLE stand_in_synced_items (
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  destination TEXT NOT NULL,
  item_kind TEXT NOT NULL,             -- 'card' or 'mark'
  item_id INTEGER NOT NULL,
  title TEXT NOT NULL,
  url TEXT NOT NULL,
  body TEXT NOT NULL,
  note TEXT NOT NULL,
  update_time INTEGER NOT NULL,
  PRIMARY KEY (user_id, destination, item_kind, item_id)
) WITHOUT ROWID;
