-- Accounts of outside sign-in providers bound to a user (one per provider).
CREATE TABLE third_accounts (
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  type INTEGER NOT NULL,               -- 0 Weibo, 1 Apple, 2 WeChat, 3 Google
  account TEXT NOT NULL,               -- the provider's name for the account
  create_time INTEGER NOT NULL,
  PRIMARY KEY (user_id, type),
  UNIQUE (type, account)
) WITHOUT ROWID;
