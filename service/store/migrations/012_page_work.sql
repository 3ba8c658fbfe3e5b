-- A saved link waits for its page to be fetched, parsed and snapshotted in the
-- background; finished says that is done. Existing cards are done.
ALTER TABLE cards ADD COLUMN finished INTEGER NOT NULL DEFAULT 1;
-- The link was saved asking for the page's title to replace the address.
ALTER TABLE cards ADD COLUMN refresh_title INTEGER NOT NULL DEFAULT 0;
CREATE INDEX cards_unfinished ON cards(id) WHERE finished = 0;
