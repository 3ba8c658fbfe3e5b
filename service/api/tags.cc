// Tags: the tree with card counts, recent tags, create by path, rename, delete,
// merge, move and sort.
#include "api/backend.h"
#include "api/tag_names.h"
#include "store/tag_tree.h"

namespace vantu::api {
namespace {

using http::Access;
using http::Call;
using http::Code;
using http::fail;
using http::ok;
using http::Outcome;

// The number of tags /tag/use/recent returns.
constexpr int kRecentTagLimit = 10;

// Ids go out as strings, and a tag with no parent gets an empty parentId.
nlohmann::json tagJson(const store::Tag& tag) {
  return {{"tagID", std::to_string(tag.id)},
          {"name", tag.name},
          {"path", tag.path},
          {"parentId", tag.parentId ? std::to_string(*tag.parentId) : ""},
          {"rank", tag.rank},
          {"bookmarkCount", tag.cardCount}};
}

nlohmann::json tagsJson(const std::vector<store::Tag>& tags) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& tag : tags) list.push_back(tagJson(tag));
  return list;
}

// NotFound and any error not listed here fall to the default and are answered as a missing tag.
Outcome tagFailure(store::TagError error) {
  switch (error) {
    case store::TagError::NameTaken:
      return fail(Code::TagNameTaken, "This tag already exists.");
    case store::TagError::BadParent:
      return fail(Code::BadRequest, "A tag cannot go there");
    case store::TagError::TooDeep:
      return fail(Code::BadRequest, "Tags are at most 10 levels deep");
    default:
      return fail(Code::NotFound, "Tag not found");
  }
}

// One path segment: trimmed, not empty, no "/", at most 30 characters.
std::string tagName(http::Params& params, const char* field) {
  // The name is trimmed after being read, so an all-blank name is rejected as empty. The name is
  // still returned after a rejection; the caller's failure() check stops the call.
  std::string name = params.required(field, kTagNameLimit);
  const auto first = name.find_first_not_of(" \t\r\n");
  name = first == std::string::npos ? "" : name.substr(first, name.find_last_not_of(" \t\r\n") - first + 1);
  if (name.empty() || name.find('/') != std::string::npos) {
    params.reject(std::string(field) + " must be a tag name without \"/\"");
  }
  return name;
}

// Lets handlers whose store call returns nothing on success share tagFailure's mapping.
Outcome done(std::expected<void, store::TagError> result) {
  if (!result) return tagFailure(result.error());
  return ok();
}

}  // namespace

void registerTags(http::Router& router, Backend& backend) {
  router.get("/v2/tag/list", Access::Session, [&backend](Call& call) -> Outcome {
    const auto userId = call.session.userId;
    // Alongside the tree comes the count of cards with no tag.
    return ok({{"tagList", tagsJson(store::listTags(backend.db, userId))},
               {"hasNoTagEngineCount", store::untaggedCardCount(backend.db, userId)}});
  });

  router.get("/tag/use/recent", Access::Session, [&backend](Call& call) -> Outcome {
    return ok(tagsJson(store::recentTags(backend.db, call.session.userId, kRecentTagLimit)));
  });

  router.post("/v2/tag/new", Access::Session, [&backend](Call& call) -> Outcome {
    // checkedTagPath returns empty on rejection, so the empty check below also catches a blank
    // linkedName. As in each handler here, every parameter is read before failure() is consulted.
    const auto path = checkedTagPath(call.params, call.params.required("linkedName", 1000));
    const auto parentId = call.params.id("parentId");
    if (path.empty()) call.params.reject("missing parameter linkedName");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    auto tags = store::createTagPath(backend.db, call.session.userId, path, parentId);
    if (!tags) return tagFailure(tags.error());
    return ok(tagsJson(*tags));
  });

  router.post("/tag/update", Access::Session, [&backend](Call& call) -> Outcome {
    const auto id = call.params.requiredId("id");
    const auto name = tagName(call.params, "name");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    return done(store::renameTag(backend.db, call.session.userId, id, name));
  });

  router.post("/tag/delete/{id}", Access::Session, [&backend](Call& call) -> Outcome {
    // A single delete treats zero removed as not found, whereas the batch route answers 0 changed
    // without an error.
    if (store::deleteTags(backend.db, call.session.userId, {call.pathId}) == 0) {
      return tagFailure(store::TagError::NotFound);
    }
    return ok();
  });

  router.post("/tags/delete", Access::Session, [&backend](Call& call) -> Outcome {
    const auto ids = call.params.joinedIds("ids");
    // The cap is checked after parsing, so over 1000 ids are still parsed before the call is
    // refused.
    if (ids.size() > 1000) call.params.reject("at most 1000 ids");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    return ok({{"changed", store::deleteTags(backend.db, call.session.userId, ids)}});
  });

  router.post("/tag/merge", Access::Session, [&backend](Call& call) -> Outcome {
    // mergedTagId goes to mergeTags as the target and mergeTagIds as the list merged into it; an
    // empty list is rejected here.
    const auto target = call.params.requiredId("mergedTagId");
    const auto merged = call.params.joinedIds("mergeTagIds");
    if (merged.empty()) call.params.reject("missing parameter mergeTagIds");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    return done(store::mergeTags(backend.db, call.session.userId, target, merged));
  });

  router.post("/tag/move", Access::Session, [&backend](Call& call) -> Outcome {
    const auto ids = call.params.joinedIds("moveTagIds");
    // movedTagId is passed to moveTags as the new parent and may be absent.
    const auto parentId = call.params.id("movedTagId");
    if (ids.empty()) call.params.reject("missing parameter moveTagIds");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    return done(store::moveTags(backend.db, call.session.userId, ids, parentId));
  });

  router.post("/tag/sort", Access::Session, [&backend](Call& call) -> Outcome {
    // Both position parameters are optional and passed to sortTag as read.
    const auto id = call.params.requiredId("sourceTagId");
    const auto parentId = call.params.id("targetParentId");
    const auto priorId = call.params.id("targetPriorBrotherId");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    return done(store::sortTag(backend.db, call.session.userId, id, parentId, priorId));
  });
}

}  // namespace vantu::api
