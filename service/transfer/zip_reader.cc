/*
 * Unpacks a zip archive from a byte buffer into name and content pairs, and fails as a whole on
 * the first bad entry. Before each entry's buffer is allocated, the entry count and the running
 * sum of stated sizes are checked against ZipLimits. Each entry must then yield exactly its stated
 * size.
 */
#include "transfer/zip_reader.h"

#include <memory>

#include <zip.h>

namespace vantu::transfer {
namespace {

struct ArchiveCloser {
  // zip_discard closes without writing anything back, which suits an archive opened read-only.
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

std::optional<std::vector<ZipEntry>> readZip(std::string_view bytes, ZipLimits limits) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) return std::nullopt;
  // Once the archive opens, it owns the source; only on failure must the source be freed here.
  std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
  zip_error_fini(&error);
  if (!archive) {
    zip_source_free(source);
    return std::nullopt;
  }
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  if (count < 0 || static_cast<std::size_t>(count) > limits.maxEntries) return std::nullopt;
  std::vector<ZipEntry> entries;
  std::uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &stat) < 0) return std::nullopt;
    if ((stat.valid & (ZIP_STAT_NAME | ZIP_STAT_SIZE)) != (ZIP_STAT_NAME | ZIP_STAT_SIZE)) return std::nullopt;
    // The sum is checked before allocating. With the default 512 MiB limit, two entries that each
    // state 300 MiB fail at the second one before its buffer is made.
    total += stat.size;
    if (total > limits.maxTotalBytes) return std::nullopt;
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(i), 0));
    if (!file) return std::nullopt;
    std::string content(stat.size, '\0');
    // The stated size is checked against what the entry really holds: one byte more must not come.
    const auto read = zip_fread(file.get(), content.data(), stat.size);
    char extra = 0;
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size || zip_fread(file.get(), &extra, 1) != 0) {
      return std::nullopt;
    }
    entries.push_back({stat.name, std::move(content)});
  }
  return entries;
}

}  // namespace vantu::transfer
