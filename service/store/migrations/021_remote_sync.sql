-- Notion and Readwise themselves, when the deployment configures them: the workspace's access
-- token (sealed with the service's key), and what a user's syncs made there, so a later run
-- updates instead of duplicating and a reset can take them back. A Notion row names the card or
-- mark its page shows and the version sent; a Readwise row is one highlight made.
ALTER TABLE notion_sync ADD COLUMN sealed_token TEXT NOT NULL DEFAULT '';

CREATE TABLE remote_synced_items (
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  destination TEXT NOT NULL,           -- "notion:<database id>" or "readwise"
  remote_id TEXT NOT NULL,             -- the Notion page's or the Readwise highlight's id
  item_kind TEXT NOT NULL DEFAULT '',  -- 'card' or 'mark' (Notion)
  item_id INTEGER NOT NULL DEFAULT 0,
  update_time INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (user_id, destination, remote_id)
) WITHOUT ROWID;
