// Folders: a tree per user with the inbox as a separate root.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "store/database.h"

namespace vantu::store {

struct Folder {
  std::int64_t id = 0;
  std::string name;
  std::optional<std::int64_t> parentId;
  std::int64_t position = 0;
  bool archiving = false;
  bool isInbox = false;
  std::optional<int> coverType;
  std::string coverContent;
  bool coverAdaptive = false;
  std::int64_t size = 0;  // live, unarchived cards directly in the folder
};

enum class FolderError { NotFound, NameTaken, BadParent, IsInbox };

struct FolderChanges {
  std::optional<std::string> name;
  std::optional<bool> archiving;
  std::optional<int> coverType;  // -1 removes the icon
  std::optional<std::string> coverContent;
  std::optional<bool> coverAdaptive;
};

struct Placement {
  std::int64_t folderId = 0;
  std::optional<std::int64_t> parentId;
};

// Inbox first when not archived; the rest by parent and position.
[[nodiscard]] std::vector<Folder> listFolders(Database& db, std::int64_t userId, bool archived);
[[nodiscard]] std::optional<Folder> findFolder(Database& db, std::int64_t userId, std::int64_t folderId);
[[nodiscard]] std::expected<Folder, FolderError> createFolder(Database& db, std::int64_t userId,
                                                              const std::string& name,
                                                              std::optional<std::int64_t> parentId);
[[nodiscard]] std::expected<void, FolderError> updateFolder(Database& db, std::int64_t userId, std::int64_t folderId,
                                                            const FolderChanges& changes);
// With cards: the folder, its subfolders and their cards (to the recycle bin).
// Without: the cards go to the inbox and subfolders move up to the parent.
[[nodiscard]] std::expected<void, FolderError> deleteFolder(Database& db, std::int64_t userId, std::int64_t folderId,
                                                            bool withCards);
// Places every listed folder under its parent in list order (position = index).
[[nodiscard]] std::expected<void, FolderError> placeFolders(Database& db, std::int64_t userId,
                                                            const std::vector<Placement>& to,
                                                            const std::vector<Placement>& from);

}  // namespace vantu::store
