// The WeChat saving settings of a user: whether notices are sent and the folder
// that items saved from WeChat go into.
#pragma once

#include <cstdint>
#include <optional>

#include "store/database.h"

namespace vantu::store {

struct WechatSettings {
  bool notice = true;
  std::optional<std::int64_t> folderId;  // none: the inbox
};

[[nodiscard]] WechatSettings wechatSettings(Database& db, std::int64_t userId);
void setWechatNotice(Database& db, std::int64_t userId, bool notice);
// The caller checks that the folder is the user's.
void setWechatFolder(Database& db, std::int64_t userId, std::optional<std::int64_t> folderId);

}  // namespace vantu::store
