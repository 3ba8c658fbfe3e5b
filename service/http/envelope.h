// The reply envelope {code, message, data} and the codes the client reacts to.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace vantu::http {

using nlohmann::json;

// Envelope codes, named by meaning.
enum class Code : int {
  Ok = 200,
  BadRequest = 400,
  NotFound = 404,
  Unknown = -1,
  WrongPassword = -1001,
  NoAccount = -1002,
  WrongCodeShort = -1003,  // code families of the shared sign-in package
  TokenUnknown = -1004,
  TokenExpired = -1005,
  TokenMissing = -1006,
  AddressTaken = -1009,
  MailAddressUnavailable = -1026,
  FolderNameTaken = -1012,
  TagNameTaken = -1033,
  UnknownClient = -2000,         // an authorisation request's client_id
  UnregisteredRedirect = -2001,  // … and its redirect_uri
  FolderGone = -2004,
  SendLimit = -2005,
  WrongAccountOrPassword = -2006,
  ImportWrongFormat = -1027,
  ImportRunning = -1036,
  ContentTooShort = -1050,
  MarkTooLong = -3000,
  WrongCode = -3003,
  MalformedUrl = -3015,
  BadAddress = -4030,
  AiEndpointFailed = -3090,
  NotionQueryFailed = -3060,
  NotionNotAuthorized = -3061,
  NotionDatabaseNotConnected = -3065,
  ReadwiseNotConnected = -3070,
  ReadwiseInvalidToken = -3071,
  OwnShare = -3096,
  ShareClosed = -3097,  // our code: the owner turned access off
  ShareGone = -3098,    // our code: the share or its item no longer exists
  CaptchaFailed = -5000,
  ExportLimit = -9003,
};

struct Failure {
  Code code;
  std::string message;
};

struct Paging {
  std::int64_t totalCounts = 0;
  std::int64_t pageCount = 0;
};

// A reply that is a file rather than an envelope (exports); without a name it is
// shown rather than saved (the authorisation hand-over form).
struct FileBody {
  std::string bytes;
  std::string contentType;
  std::string fileName;
};

// A reply sent as server-sent events once the request is accepted. The stream hands
// each chunk to `write`, which answers false once the client has gone.
using EventWriter = std::function<bool(std::string_view chunk)>;
using EventStream = std::function<void(const EventWriter& write)>;

struct Reply {
  json data = nullptr;
  std::optional<Paging> paging;
  std::string message = "success";
  std::optional<FileBody> file;
  EventStream stream;
};

using Outcome = std::expected<Reply, Failure>;

[[nodiscard]] inline std::unexpected<Failure> fail(Code code, std::string message) {
  return std::unexpected(Failure{code, std::move(message)});
}

[[nodiscard]] inline Reply ok(json data = nullptr) { return Reply{std::move(data), {}, "success", {}, {}}; }
[[nodiscard]] inline Reply okFile(FileBody file) { return Reply{nullptr, {}, "success", std::move(file), {}}; }
[[nodiscard]] inline Reply okStream(EventStream stream) { return Reply{nullptr, {}, "success", {}, std::move(stream)}; }

// Serialises the envelope; invalid UTF-8 in stored text is replaced, never thrown on.
[[nodiscard]] std::string envelope(const Outcome& outcome);

}  // namespace vantu::http
