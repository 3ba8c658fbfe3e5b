// Cards: create, read, change, star, archive, move, visit, send to the recycle bin.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "store/database.h"

namespace vantu::store {

enum class CardType { Website = 0, Clip = 1, Note = 2, Image = 3, Audio = 4, Video = 5, File = 6 };

struct CardTag {
  std::int64_t id = 0;
  std::string path;  // "Reading/Books"
};

// Storage keys of the snapshot while it is being made, and when it could not be.
inline constexpr const char* kSnapshotLoading = "archive/loading.html";
inline constexpr const char* kSnapshotFailed = "archive/fail.html";

struct Card {
  std::int64_t id = 0;
  std::int64_t folderId = 0;
  CardType type = CardType::Website;
  std::string title, description, targetUrl, content, articleName, archiveName, resourceUrl, cover, coverOriginal;
  bool hasContent = false;  // content may be left out of list rows; this still tells
  bool star = false;
  bool archiving = false;
  bool finished = true;  // false while the saved page is being fetched and parsed
  std::int64_t visitCount = 0;
  std::int64_t markCount = 0;
  std::int64_t createTime = 0, updateTime = 0;
  std::optional<std::int64_t> deletedTime;
  std::vector<CardTag> tags;
};

struct NewCard {
  CardType type = CardType::Website;
  std::string title, description, targetUrl, content, cover, coverOriginal, resourceUrl, archiveImgs;
  std::optional<std::int64_t> folderId;  // none: the inbox
  bool star = false;
  std::vector<std::string> tagPaths;
  // A link whose page is still to be fetched, parsed and snapshotted (finished false until then).
  bool fetchPage = false;
  bool refreshTitle = false;  // and whose title the page's title then replaces
};

// Only the fields that are set change.
struct CardChanges {
  std::optional<std::string> title, description, content, targetUrl, cover, coverOriginal;
  std::optional<std::optional<std::int64_t>> folderId;  // set to nullopt: the inbox
  std::optional<bool> star, archiving;
  std::optional<std::vector<std::string>> tagPaths;  // replaces the tags
};

enum class CardError { NotFound, FolderNotFound };

[[nodiscard]] std::expected<Card, CardError> createCard(Database& db, std::int64_t userId, const NewCard& card);
[[nodiscard]] std::expected<Card, CardError> getCard(Database& db, std::int64_t userId, std::int64_t cardId);
[[nodiscard]] std::expected<Card, CardError> updateCard(Database& db, std::int64_t userId, std::int64_t cardId,
                                                        const CardChanges& changes);
// The cards of `ids` that belong to the user and are not in the recycle bin, in id order.
[[nodiscard]] std::vector<Card> cardsByIds(Database& db, std::int64_t userId, const std::vector<std::int64_t>& ids);

// Batch changes; each returns how many of the user's cards changed.
std::int64_t setStar(Database& db, std::int64_t userId, const std::vector<std::int64_t>& ids, bool star);
std::int64_t setArchiving(Database& db, std::int64_t userId, const std::vector<std::int64_t>& ids, bool archiving);
[[nodiscard]] std::expected<std::int64_t, CardError> moveCards(Database& db, std::int64_t userId,
                                                               const std::vector<std::int64_t>& ids,
                                                               std::int64_t folderId);
std::int64_t deleteCards(Database& db, std::int64_t userId, const std::vector<std::int64_t>& ids);
std::int64_t visitCards(Database& db, std::int64_t userId, const std::vector<std::int64_t>& ids);
// Removes and adds tags on several cards at once.
std::int64_t retagCards(Database& db, std::int64_t userId, const std::vector<std::int64_t>& ids,
                        const std::vector<std::int64_t>& removeTagIds, const std::vector<std::string>& addPaths);

// Recently visited cards, newest visit first; cleaning empties the list.
[[nodiscard]] std::vector<Card> visitHistory(Database& db, std::int64_t userId, int limit);
void cleanVisitHistory(Database& db, std::int64_t userId);

// Duplicates by address (byTitle false) or by title: cards whose key occurs at least
// twice, largest group first, newest change first within a group.
[[nodiscard]] std::vector<Card> duplicateCards(Database& db, std::int64_t userId, bool byTitle);

// The current id of a legacy id, if one was recorded.
[[nodiscard]] std::optional<std::string> mapLegacyId(Database& db, std::int64_t userId, const std::string& kind,
                                                     const std::string& oldId);

}  // namespace vantu::store
