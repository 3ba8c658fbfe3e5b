-- Stored files (one row per storage key) and resumable uploads in progress.
CREATE TABLE files (
  storage_key TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  bucket TEXT NOT NULL CHECK (bucket IN ('private', 'public')),
  kind INTEGER NOT NULL,
  file_name TEXT NOT NULL,
  mime TEXT NOT NULL,
  size INTEGER NOT NULL,
  blob_hash TEXT NOT NULL,             -- hex SHA-256, the blob's name
  create_time INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX files_blob ON files(blob_hash);
CREATE INDEX files_user ON files(user_id);

CREATE TABLE part_uploads (
  upload_id TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  storage_key TEXT NOT NULL,
  bucket TEXT NOT NULL,
  expire_time INTEGER NOT NULL          -- ms
) WITHOUT ROWID;

CREATE TABLE upload_parts (
  upload_id TEXT NOT NULL REFERENCES part_uploads(upload_id) ON DELETE CASCADE,
  part_number INTEGER NOT NULL,
  etag TEXT NOT NULL,
  size INTEGER NOT NULL,
  PRIMARY KEY (upload_id, part_number)
) WITHOUT ROWID;
