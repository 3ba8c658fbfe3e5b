// E-mail saving settings: the switch, the personal address prefix, the target
// folder and the default tags of cards saved by mail.
#include <cctype>

#include "api/backend.h"
#include "api/tag_names.h"
#include "store/folders.h"
#include "store/user_settings.h"

namespace vantu::api {
namespace {

using http::Access;
using http::Call;
using http::Code;
using http::fail;
using http::ok;
using http::Outcome;
using nlohmann::json;

// The bounds on the prefix length, plus the largest number of default tags a request may set.
constexpr std::size_t kMinPrefix = 3;
constexpr std::size_t kMaxPrefix = 30;
constexpr std::size_t kMaxTags = 50;

// A mail local part every provider accepts: lower-case letters, digits, ".", "_"
// and "-", starting and ending with a letter or digit.
bool validPrefix(const std::string& prefix) {
  // The length check comes first, so the front() and back() calls below never run on an empty
  // string.
  if (prefix.size() < kMinPrefix || prefix.size() > kMaxPrefix) return false;
  if (!std::isalnum(static_cast<unsigned char>(prefix.front())) ||
      !std::isalnum(static_cast<unsigned char>(prefix.back()))) {
    return false;
  }
  for (char c : prefix) {
    // Upper-case letters pass isalnum at the ends but fail here, so "Abc" is rejected.
    const bool letter = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letter && c != '.' && c != '_' && c != '-') return false;
  }
  // Consecutive dots are refused. For example, "a.b" passes while "a..b" fails.
  return prefix.find("..") == std::string::npos;
}

// Shows the configured target folder, or the inbox when none is set. If the configured id is not
// among the folders returned by listFolders, group stays null. Folder and tag ids are sent as
// strings.
json settingsJson(Backend& backend, std::int64_t userId) {
  const auto settings = store::mailSettings(backend.db, userId);
  json folder = nullptr;
  for (const auto& f : store::listFolders(backend.db, userId, false)) {
    if ((settings.folderId && f.id == *settings.folderId) || (!settings.folderId && f.isInbox)) {
      folder = {{"groupId", std::to_string(f.id)}, {"groupName", f.name}};
      break;
    }
  }
  json tags = json::array();
  for (const auto& [id, path] : settings.tags) tags.push_back({{"tagID", std::to_string(id)}, {"name", path}});
  return {{"open", settings.open},
          {"mailBoxPrefix", settings.prefix},
          {"group", std::move(folder)},
          {"tags", std::move(tags)}};
}

}  // namespace

void registerMailSaving(http::Router& router, Backend& backend) {
  router.get("/v2/user/mail/settings/info", Access::Session, [&backend](Call& call) -> Outcome {
    (void)call.params.flag("tagDetail");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    return ok(settingsJson(backend, call.session.userId));
  });

  router.post("/v2/user/mail/settings/operate", Access::Session, [&backend](Call& call) -> Outcome {
    auto& p = call.params;
    const auto userId = call.session.userId;
    (void)p.flag("tagDetail");
    const auto open = p.flag("open");
    // The prefix is read one character past the allowed maximum, then checked by validPrefix.
    const auto prefix = p.text("mailBoxPrefix", kMaxPrefix + 1);
    std::optional<std::int64_t> folderId;
    if (p.has("groupId")) folderId = p.requiredId("groupId");
    std::optional<std::vector<std::string>> tagPaths;
    if (p.has("linkedTagNames")) tagPaths = tagPathsFromLinkedNames(p, "linkedTagNames");
    if (tagPaths && tagPaths->size() > kMaxTags) p.reject("at most 50 tags");
    if (prefix && !validPrefix(*prefix))
      p.reject("mailBoxPrefix must be 3-30 lower-case letters, digits, '.', '_' or '-'");
    // Each field is optional, but a request that changes none of them is rejected.
    if (!open && !prefix && !folderId && !tagPaths) p.reject("nothing to change");
    if (auto f = p.failure()) return std::unexpected(*f);
    // The folder is checked before any write, so a bad folder leaves every setting unchanged.
    if (folderId) {
      auto folder = store::findFolder(backend.db, userId, *folderId);
      if (!folder || folder->archiving) return fail(Code::FolderGone, "Folder doesn't exist or has been archived.");
    }
    // The prefix is set first among the writes. When setMailPrefix refuses it, the request stops
    // before the switch, folder or tags change.
    if (prefix && !store::setMailPrefix(backend.db, userId, *prefix)) {
      return fail(Code::MailAddressUnavailable, "This email address is not available.");
    }
    if (open) store::setMailOpen(backend.db, userId, *open);
    if (folderId) store::setMailFolder(backend.db, userId, *folderId);
    if (tagPaths) store::setMailTags(backend.db, userId, *tagPaths);
    // Answers with the settings as now stored, the same shape as the info route.
    return ok(settingsJson(backend, userId));
  });
}

}  // namespace vantu::api
