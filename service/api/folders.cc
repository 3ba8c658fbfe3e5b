// Folders: list, create, rename/archive/icon, delete with or without cards, reorder.
#include "store/folders.h"
#include "api/backend.h"
#include "api/records.h"

namespace vantu::api {
namespace {

using http::Access;
using http::Call;
using http::Code;
using http::fail;
using http::ok;
using http::Outcome;

// Passed as the length limit when groupName is read; trimming happens only after that.
constexpr std::size_t kFolderNameLimit = 30;

// Any FolderError not listed here, including future ones, falls through to the FolderGone reply.
Outcome folderFailure(store::FolderError error) {
  switch (error) {
    case store::FolderError::NameTaken:
      return fail(Code::FolderNameTaken, "This folder name already exists.");
    case store::FolderError::IsInbox:
      return fail(Code::BadRequest, "The inbox cannot be changed that way");
    case store::FolderError::BadParent:
      return fail(Code::BadRequest, "A folder cannot go there");
    default:
      return fail(Code::FolderGone, "Folder doesn't exist or has been archived.");
  }
}

// Strips spaces, tabs, CR and LF at both ends, so "  Work\n" becomes "Work". A value made only of
// these characters becomes empty.
std::string trimmed(std::string text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Accepts a positive JSON integer or a string that http::parseId takes, such as 42 or "42". Zero,
// negatives, floats and other types give nothing.
std::optional<std::int64_t> jsonId(const nlohmann::json& value) {
  if (value.is_number_integer() && value.get<std::int64_t>() > 0) return value.get<std::int64_t>();
  if (value.is_string()) return http::parseId(value.get<std::string>());
  return std::nullopt;
}

// `toGroups` / `fromGroups`: JSON text of [{groupId, parentGroupId}].
std::vector<store::Placement> placements(http::Params& params, const char* name) {
  std::vector<store::Placement> out;
  auto list = params.jsonText(name);
  // A missing parameter yields an empty list with no rejection; each caller decides whether empty
  // is allowed.
  if (list.is_null()) return out;
  // Anything other than an array, or an array of more than 1000 entries, is rejected as a whole.
  if (!list.is_array() || list.size() > 1000) {
    params.reject(std::string(name) + " must be a JSON array of {groupId, parentGroupId}");
    return out;
  }
  for (const auto& entry : list) {
    auto id = entry.is_object() && entry.contains("groupId") ? jsonId(entry["groupId"]) : std::nullopt;
    const auto parent = entry.is_object() ? entry.value("parentGroupId", nlohmann::json()) : nlohmann::json();
    // A missing, null or empty-string parentGroupId means top level. For example,
    // {"groupId":"7","parentGroupId":""} becomes Placement{7, none}.
    const bool topLevel = parent.is_null() || (parent.is_string() && parent.get<std::string>().empty());
    auto parentId = topLevel ? std::nullopt : jsonId(parent);
    // A single bad entry rejects the parameter and discards the entries already collected.
    if (!id || (!topLevel && !parentId)) {
      params.reject(std::string(name) + " holds a malformed entry");
      return {};
    }
    out.push_back(store::Placement{*id, parentId});
  }
  return out;
}

}  // namespace

void registerFolders(http::Router& router, Backend& backend) {
  router.get("/v2/group/my", Access::Session, [&backend](Call& call) -> Outcome {
    // Without "archiving" only the active folders are listed.
    const bool archived = call.params.flag("archiving").value_or(false);
    if (auto f = call.params.failure()) return std::unexpected(*f);
    nlohmann::json list = nlohmann::json::array();
    for (const auto& folder : store::listFolders(backend.db, call.session.userId, archived)) {
      list.push_back(folderJson(folder));
    }
    return ok(std::move(list));
  });

  router.post("/group/new", Access::Session, [&backend](Call& call) -> Outcome {
    auto name = trimmed(call.params.required("groupName", kFolderNameLimit));
    auto parentId = call.params.id("parentGroupId");
    // A name that is empty after trimming is refused, as well as a missing one. Both problems are
    // collected with the parentGroupId check and answered together by failure().
    if (name.empty()) call.params.reject("missing parameter groupName");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    auto folder = store::createFolder(backend.db, call.session.userId, name, parentId);
    if (!folder) {
      // On create, a bad parent is answered as a gone folder, not with the BadRequest that
      // folderFailure gives for BadParent.
      return folder.error() == store::FolderError::BadParent
                 ? fail(Code::FolderGone, "Folder doesn't exist or has been archived.")
                 : folderFailure(folder.error());
    }
    return ok(folderJson(*folder));
  });

  router.post("/group/update", Access::Session, [&backend](Call& call) -> Outcome {
    auto& p = call.params;
    const auto id = p.requiredId("groupId");
    store::FolderChanges changes;
    // Every field is optional and only the ones present are set in changes. A name that trims to
    // empty is refused, and coverType must lie between -1 and 2.
    if (auto name = p.text("groupName", kFolderNameLimit)) {
      changes.name = trimmed(*name);
      if (changes.name->empty()) p.reject("groupName must not be empty");
    }
    changes.archiving = p.flag("archiving");
    if (auto type = p.integer("coverType", -1, 2)) changes.coverType = static_cast<int>(*type);
    changes.coverContent = p.text("coverContent", 1024);
    changes.coverAdaptive = p.flag("coverAdaptive");
    if (auto f = p.failure()) return std::unexpected(*f);
    auto updated = store::updateFolder(backend.db, call.session.userId, id, changes);
    if (!updated) return folderFailure(updated.error());
    return ok();
  });

  router.post("/group/delete/{id}", Access::Session, [&backend](Call& call) -> Outcome {
    // This route and moveSearchEnginesOut differ only in the last argument to deleteFolder: true
    // here, false there.
    auto deleted = store::deleteFolder(backend.db, call.session.userId, call.pathId, true);
    if (!deleted) return folderFailure(deleted.error());
    return ok();
  });

  router.post("/group/moveSearchEnginesOut/{id}", Access::Session, [&backend](Call& call) -> Outcome {
    auto deleted = store::deleteFolder(backend.db, call.session.userId, call.pathId, false);
    if (!deleted) return folderFailure(deleted.error());
    return ok();
  });

  router.post("/group/move/another", Access::Session, [&backend](Call& call) -> Outcome {
    auto to = placements(call.params, "toGroups");
    auto from = placements(call.params, "fromGroups");
    // toGroups must hold at least one entry while fromGroups may be empty. Both are parsed first,
    // so every problem is reported in one reply.
    if (to.empty()) call.params.reject("missing parameter toGroups");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    auto placed = store::placeFolders(backend.db, call.session.userId, to, from);
    if (!placed) return folderFailure(placed.error());
    return ok();
  });
}

}  // namespace vantu::api
