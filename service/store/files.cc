/*
 * Keeps the table that maps storage keys to owners, buckets and content hashes, and the records of
 * multipart uploads with their parts. Files with the same bytes share a blob_hash, so deleteFile
 * tells the caller when the last row using a hash is gone. A multipart upload is created with an
 * absolute expiry and is found only while live, for its own user and key. Its parts are recorded
 * by number, and the upload is removed explicitly or by sweepPartUploads once expired.
 */
#include "store/files.h"

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

namespace vantu::store {

// INSERT OR IGNORE turns a constraint conflict into zero changed rows, so exec's count of 1 means
// written and 0 means ignored.
bool insertFile(Database& db, const FileRow& row) {
  return db.locked([&](SQLite::Database& c) {
    SQLite::Statement insert(
        c,
        "INSERT OR IGNORE INTO files (storage_key, user_id, bucket, kind, file_name, mime, size, blob_hash, "
        "create_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, row.key);
    insert.bind(2, static_cast<int64_t>(row.userId));
    insert.bind(3, row.bucket);
    insert.bind(4, row.kind);
    insert.bind(5, row.name);
    insert.bind(6, row.mime);
    insert.bind(7, static_cast<int64_t>(row.size));
    insert.bind(8, row.blobHash);
    insert.bind(9, static_cast<int64_t>(nowMs()));
    return insert.exec() == 1;
  });
}

std::optional<FileRow> findFile(Database& db, const std::string& key) {
  return db.locked([&](SQLite::Database& c) -> std::optional<FileRow> {
    SQLite::Statement query(c,
                            "SELECT storage_key, user_id, bucket, kind, file_name, mime, size, blob_hash FROM files "
                            "WHERE storage_key = ?");
    query.bind(1, key);
    // An unknown key gives nullopt; columns are read in the SELECT's order, which matches
    // FileRow's member order.
    if (!query.executeStep()) return std::nullopt;
    return FileRow{query.getColumn(0).getString(), query.getColumn(1).getInt64(),  query.getColumn(2).getString(),
                   query.getColumn(3).getInt(),    query.getColumn(4).getString(), query.getColumn(5).getString(),
                   query.getColumn(6).getInt64(),  query.getColumn(7).getString()};
  });
}

std::optional<std::string> deleteFile(Database& db, const std::string& key) {
  return db.locked([&](SQLite::Database& c) -> std::optional<std::string> {
    // The delete and the check for other users of the hash share one write lock, so no other
    // writer can add or remove a row with this hash in between.
    SQLite::Transaction tx(c, SQLite::TransactionBehavior::IMMEDIATE);
    SQLite::Statement row(c, "DELETE FROM files WHERE storage_key = ? RETURNING blob_hash");
    row.bind(1, key);
    if (!row.executeStep()) return std::nullopt;
    const std::string hash = row.getColumn(0).getString();
    // Resets the DELETE so it is no longer active when the next statement runs and the transaction
    // commits.
    row.reset();
    SQLite::Statement used(c, "SELECT 1 FROM files WHERE blob_hash = ?");
    used.bind(1, hash);
    const bool stillUsed = used.executeStep();
    tx.commit();
    // nullopt thus means either no such key or bytes still used by another row; only a returned
    // hash says the blob is unreferenced.
    if (stillUsed) return std::nullopt;
    return hash;
  });
}

bool userExists(Database& db, std::int64_t userId) {
  return db.locked([&](SQLite::Database& c) {
    SQLite::Statement query(c, "SELECT 1 FROM users WHERE id = ?");
    query.bind(1, static_cast<int64_t>(userId));
    return query.executeStep();
  });
}

// expireMs is an absolute time in milliseconds, compared against nowMs() by findPartUpload and
// sweepPartUploads.
void createPartUpload(Database& db, const PartUpload& upload, std::int64_t expireMs) {
  db.locked([&](SQLite::Database& c) {
    SQLite::Statement insert(
        c, "INSERT INTO part_uploads (upload_id, user_id, storage_key, bucket, expire_time) VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, upload.id);
    insert.bind(2, static_cast<int64_t>(upload.userId));
    insert.bind(3, upload.key);
    insert.bind(4, upload.bucket);
    insert.bind(5, static_cast<int64_t>(expireMs));
    insert.exec();
  });
}

std::optional<PartUpload> findPartUpload(Database& db, const std::string& id, std::int64_t userId,
                                         const std::string& key) {
  return db.locked([&](SQLite::Database& c) -> std::optional<PartUpload> {
    SQLite::Statement query(c,
                            "SELECT upload_id, user_id, storage_key, bucket FROM part_uploads "
                            "WHERE upload_id = ? AND user_id = ? AND storage_key = ? AND expire_time > ?");
    query.bind(1, id);
    query.bind(2, static_cast<int64_t>(userId));
    query.bind(3, key);
    query.bind(4, static_cast<int64_t>(nowMs()));
    if (!query.executeStep()) return std::nullopt;
    return PartUpload{query.getColumn(0).getString(), query.getColumn(1).getInt64(), query.getColumn(2).getString(),
                      query.getColumn(3).getString()};
  });
}

void recordPart(Database& db, const std::string& uploadId, const UploadedPart& part) {
  db.locked([&](SQLite::Database& c) {
    // A part sent again replaces the earlier one, as a retry would.
    SQLite::Statement upsert(
        c,
        "INSERT INTO upload_parts (upload_id, part_number, etag, size) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (upload_id, part_number) DO UPDATE SET etag = excluded.etag, size = excluded.size");
    upsert.bind(1, uploadId);
    upsert.bind(2, part.number);
    upsert.bind(3, part.etag);
    upsert.bind(4, static_cast<int64_t>(part.size));
    upsert.exec();
  });
}

std::vector<UploadedPart> partsOf(Database& db, const std::string& uploadId) {
  return db.locked([&](SQLite::Database& c) {
    SQLite::Statement query(
        c, "SELECT part_number, etag, size FROM upload_parts WHERE upload_id = ? ORDER BY part_number");
    query.bind(1, uploadId);
    std::vector<UploadedPart> parts;
    while (query.executeStep()) {
      parts.push_back({query.getColumn(0).getInt(), query.getColumn(1).getString(), query.getColumn(2).getInt64()});
    }
    return parts;
  });
}

void deletePartUpload(Database& db, const std::string& uploadId) {
  db.locked([&](SQLite::Database& c) {
    SQLite::Statement remove(c, "DELETE FROM part_uploads WHERE upload_id = ?");
    remove.bind(1, uploadId);
    remove.exec();
  });
}

std::vector<std::string> sweepPartUploads(Database& db) {
  return db.locked([&](SQLite::Database& c) {
    // RETURNING yields the id of each deleted row, so the ids and the deletion come from one
    // statement.
    SQLite::Statement expired(c, "DELETE FROM part_uploads WHERE expire_time <= ? RETURNING upload_id");
    expired.bind(1, static_cast<int64_t>(nowMs()));
    std::vector<std::string> ids;
    while (expired.executeStep()) ids.push_back(expired.getColumn(0).getString());
    return ids;
  });
}

}  // namespace vantu::store
