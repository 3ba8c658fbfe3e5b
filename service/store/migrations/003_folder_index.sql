-- Folder lists and counts (the inbox above all) filter by user and folder together;
-- with the user in the index they are answered from the index alone.
DROP INDEX cards_by_folder;
CREATE INDEX cards_by_folder ON cards(user_id, folder_id, archiving, create_time, id) WHERE deleted_time IS NULL;
