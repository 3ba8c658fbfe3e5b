/*
 * Turns store records for cards, marks, folders and users into the JSON objects that replies
 * carry. Database ids are always sent as decimal strings. Optional fields become JSON null, except
 * a card's deleteTime, which is left out when unset. cardsJson applies cardJson to each card in
 * order. displayName picks a readable name from a user's fields.
 */
#include "api/records.h"

#include "store/database.h"

namespace vantu::api {

using nlohmann::json;

// Field by field: a list builds this for every card, and the brace form builds
// a two-element array for each field first.
json cardJson(const store::Card& card) {
  json tags = json::array();
  // Each tag becomes an object with a string id and its full path.
  for (const auto& tag : card.tags) tags.push_back({{"tagID", std::to_string(tag.id)}, {"name", tag.path}});
  json out = json::object();
  out["userSearchEngineID"] = std::to_string(card.id);
  // The card type goes out as its underlying integer.
  out["type"] = static_cast<int>(card.type);
  out["title"] = card.title;
  out["description"] = card.description;
  out["targetURL"] = card.targetUrl;
  out["content"] = card.content;
  out["hasContent"] = card.hasContent;
  out["articleName"] = card.articleName;
  out["archiveName"] = card.archiveName;
  out["resourceURL"] = card.resourceUrl;
  out["cover"] = card.cover;
  out["coverOriginal"] = card.coverOriginal;
  out["groupId"] = std::to_string(card.folderId);
  out["tags"] = std::move(tags);
  out["starTarget"] = card.star;
  out["archiving"] = card.archiving;
  out["finished"] = card.finished;
  out["markCount"] = card.markCount;
  out["visitCount"] = card.visitCount;
  out["createTime"] = store::wireTime(card.createTime);
  out["updateTime"] = store::wireTime(card.updateTime);
  // Present only for cards in the recycle bin. For any other card the key is absent rather than
  // null.
  if (card.deletedTime) out["deleteTime"] = store::wireTime(*card.deletedTime);
  return out;
}

json markJson(const store::Mark& mark) {
  // Parsing without a callback and with exceptions disabled returns a discarded value when the
  // input is malformed. That value is not an array, so the links field falls back to an empty
  // array.
  auto links = json::parse(mark.links, nullptr, false);
  return {
      {"markId", std::to_string(mark.id)},
      {"cardId", std::to_string(mark.cardId)},
      {"index", mark.seq},
      {"type", mark.type},
      {"colorType", mark.colorType},
      {"sourceType", mark.sourceType},
      {"text", mark.text},
      {"noteText", mark.noteText ? json(*mark.noteText) : json(nullptr)},
      {"startParentIndex", mark.range.startParentIndex},
      {"startParentTagName", mark.range.startParentTagName},
      {"startTextOffset", mark.range.startTextOffset},
      {"endParentIndex", mark.range.endParentIndex},
      {"endParentTagName", mark.range.endParentTagName},
      {"endTextOffset", mark.range.endTextOffset},
      {"links", links.is_array() ? links : json::array()},
      {"url", mark.url},
      {"ratio", mark.ratio ? json(*mark.ratio) : json(nullptr)},
      {"cover", mark.cover},
      {"isPrivate", mark.isPrivate},
      {"createTime", store::wireTime(mark.createTime)},
      {"updateTime", store::wireTime(mark.updateTime)},
  };
}

// Keeps the order of the input, and an empty vector gives [].
json cardsJson(const std::vector<store::Card>& cards) {
  json out = json::array();
  for (const auto& card : cards) out.push_back(cardJson(card));
  return out;
}

json folderJson(const store::Folder& folder) {
  return {
      {"groupId", std::to_string(folder.id)},
      {"groupName", folder.name},
      {"parentGroupId", folder.parentId ? json(std::to_string(*folder.parentId)) : json(nullptr)},
      {"index", folder.position},
      {"archiving", folder.archiving},
      {"size", folder.size},
      {"coverType", folder.coverType ? json(*folder.coverType) : json(nullptr)},
      {"coverContent", folder.coverContent},
      {"coverAdaptive", folder.coverAdaptive},
      {"isInbox", folder.isInbox},
  };
}

std::string displayName(const store::User& user) {
  if (!user.nickName.empty()) return user.nickName;
  if (!user.email.empty()) return user.email.substr(0, user.email.find('@'));
  if (!user.mobile.empty()) return user.mobile;
  // Used when nickName, email and mobile are all empty. It can itself be empty.
  return user.userName;
}

json userJson(const store::User& user, const std::vector<store::ThirdAccount>& thirdAccounts) {
  json third = json::array();
  for (const auto& account : thirdAccounts) {
    // Apple (1) and Google (3) accounts are known by their e-mail address.
    third.push_back({{"type", account.type},
                     {"nickName", account.account},
                     {"appleEmail", account.type == 1 ? account.account : ""},
                     {"googleEmail", account.type == 3 ? account.account : ""}});
  }
  return {
      {"id", std::to_string(user.id)},
      {"userName", user.userName},
      {"nickName", user.nickName},
      {"email", user.email},
      {"mobile", user.mobile},
      {"thirdAccounts", third},
      {"password", user.passwordVerifier.empty() ? "0" : "1"},
  };
}

}  // namespace vantu::api
