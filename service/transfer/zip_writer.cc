/*
 * Builds a zip archive in memory. Each entry is added under a name made unique within the archive,
 * libzip writes the archive into a buffer source at zip_close, and that source is then reopened
 * and read back into a string.
 */
#include "transfer/zip_writer.h"

#include <memory>
#include <set>

#include <zip.h>

namespace vantu::transfer {
namespace {

// Puts a number before the last extension until the name is free: a third "notes.txt" becomes
// "notes (3).txt", and a second "README" becomes "README (2)". Every returned name is recorded in
// `taken`.
std::string uniqueName(const std::string& name, std::set<std::string>& taken) {
  const auto dot = name.rfind('.');
  const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
  std::string candidate = name;
  for (int n = 2; taken.contains(candidate); ++n) candidate = stem + " (" + std::to_string(n) + ")" + extension;
  taken.insert(candidate);
  return candidate;
}

struct SourceDeleter {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};

}  // namespace

std::optional<std::string> writeZip(const std::vector<ZipEntry>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  // The archive is written into this buffer source; kept alive past zip_close to read it back.
  std::unique_ptr<zip_source_t, SourceDeleter> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!buffer) return std::nullopt;
  zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
  if (!archive) return std::nullopt;
  // The extra reference lets zip_close release the archive without freeing the buffer that holds
  // the result. The unique_ptr drops the last reference.
  zip_source_keep(buffer.get());
  std::set<std::string> taken;
  for (const auto& entry : entries) {
    // The entry's bytes are read only at zip_close, so `entries` must stay alive and unchanged
    // until then.
    zip_source_t* data = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
    if (!data || zip_file_add(archive, uniqueName(entry.name, taken).c_str(), data, ZIP_FL_ENC_UTF_8) < 0) {
      if (data) zip_source_free(data);
      zip_discard(archive);
      return std::nullopt;
    }
  }
  if (zip_close(archive) < 0) {
    zip_discard(archive);
    return std::nullopt;
  }
  zip_stat_t stat;
  // After the close, the source holds the finished archive; its stat size tells how many bytes to
  // read back.
  if (zip_source_open(buffer.get()) < 0) return std::nullopt;
  if (zip_source_stat(buffer.get(), &stat) < 0) {
    zip_source_close(buffer.get());
    return std::nullopt;
  }
  std::string bytes(stat.size, '\0');
  const auto read = zip_source_read(buffer.get(), bytes.data(), stat.size);
  zip_source_close(buffer.get());
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) return std::nullopt;
  return bytes;
}

}  // namespace vantu::transfer
