-- A user's own OpenAI-compatible endpoint for questions about cards; the key is sealed with the
-- service's key.
CREATE TABLE ai_endpoints (
  user_id INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  address TEXT NOT NULL,
  model TEXT NOT NULL,
  sealed_key BLOB,
  update_time INTEGER NOT NULL
);
