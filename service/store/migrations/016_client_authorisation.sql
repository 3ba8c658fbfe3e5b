-- Other applications that may act for a user: registered by the operator with
-- the one address their authorisations may return to, and the users who have
-- let each of them in (signing in through its request is that consent).
CREATE TABLE oauth_clients (
  client_id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  redirect_uri TEXT NOT NULL,
  secret_hash BLOB NOT NULL,
  create_time INTEGER NOT NULL
);
CREATE TABLE oauth_consents (
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  client_id TEXT NOT NULL REFERENCES oauth_clients(client_id) ON DELETE CASCADE,
  create_time INTEGER NOT NULL,
  PRIMARY KEY (user_id, client_id)
) WITHOUT ROWID;
