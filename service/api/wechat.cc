// WeChat saving settings. There is no WeChat assistant here: the settings are
// kept so the settings page reads back what the user chose.
#include "store/wechat.h"
#include "api/backend.h"
#include "store/folders.h"

namespace vantu::api {
namespace {

using http::Access;
using http::Call;
using http::Code;
using http::fail;
using http::ok;
using http::Outcome;

// The chosen folder; a folder since deleted or archived reads as the inbox.
nlohmann::json folderSetting(Backend& backend, std::int64_t userId) {
  const auto settings = store::wechatSettings(backend.db, userId);
  if (settings.folderId) {
    auto folder = store::findFolder(backend.db, userId, *settings.folderId);
    if (folder && !folder->archiving) return {{"groupId", std::to_string(folder->id)}, {"groupName", folder->name}};
  }
  return {{"groupId", nullptr}, {"groupName", ""}};
}

}  // namespace

void registerWechat(http::Router& router, Backend& backend) {
  router.get("/wechat/notice", Access::Session, [&backend](Call& call) -> Outcome {
    return ok({{"open", store::wechatSettings(backend.db, call.session.userId).notice}});
  });

  router.post("/wechat/notice/change", Access::Session, [&backend](Call& call) -> Outcome {
    const auto open = call.params.flag("open");
    if (!open) call.params.reject("missing parameter open");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    store::setWechatNotice(backend.db, call.session.userId, *open);
    return ok({{"open", *open}});
  });

  router.get("/group/wechat", Access::Session,
             [&backend](Call& call) -> Outcome { return ok(folderSetting(backend, call.session.userId)); });

  // An empty `groupId` chooses the inbox.
  router.post("/group/wechat/change", Access::Session, [&backend](Call& call) -> Outcome {
    if (!call.params.has("groupId")) call.params.reject("missing parameter groupId");
    const auto folderId = call.params.id("groupId");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    const auto user = call.session.userId;
    if (folderId) {
      auto folder = store::findFolder(backend.db, user, *folderId);
      if (!folder || folder->archiving) return fail(Code::FolderGone, "Folder doesn't exist or has been archived.");
    }
    store::setWechatFolder(backend.db, user, folderId);
    return ok(folderSetting(backend, user));
  });
}

}  // namespace vantu::api
