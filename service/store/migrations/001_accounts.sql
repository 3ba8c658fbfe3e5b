-- Accounts, sessions and verification codes.
CREATE TABLE users (
  id INTEGER PRIMARY KEY,
  user_name TEXT NOT NULL,
  email TEXT UNIQUE,
  mobile TEXT UNIQUE,
  nick_name TEXT NOT NULL DEFAULT '',
  password_verifier TEXT,              -- Argon2id of the password's MD5 digest
  api_key_hash BLOB,
  api_key_sealed BLOB,                 -- the key encrypted with the data directory's secret
  library_version INTEGER NOT NULL DEFAULT 0,
  create_time INTEGER NOT NULL
);

CREATE TABLE sessions (
  token_hash BLOB PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  create_time INTEGER NOT NULL,
  expire_time INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX sessions_user ON sessions(user_id);

CREATE TABLE codes (
  id INTEGER PRIMARY KEY,
  target TEXT NOT NULL,                -- lower-case e-mail address or mobile number
  purpose INTEGER NOT NULL,
  code_hash BLOB NOT NULL,
  create_time INTEGER NOT NULL,
  expire_time INTEGER NOT NULL,
  attempts INTEGER NOT NULL DEFAULT 0,
  used INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX codes_target ON codes(target, purpose, create_time);
