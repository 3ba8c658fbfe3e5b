// Bookmark-file import: readiness, start (parsed here, written in the
// background) and the task's progress.
#include "api/backend.h"
#include "store/imports.h"
#include "transfer/bookmark_file.h"
#include "transfer/import_worker.h"

namespace vantu::api {
namespace {

using http::Access;
using http::Call;
using http::Code;
using http::fail;
using http::ok;
using http::Outcome;

constexpr std::size_t kImportFileLimit = 10'485'760;

Outcome startImport(Backend& backend, Call& call) {
  const http::Upload* file = nullptr;
  for (const auto& upload : call.uploads) {
    if (upload.name == "uploadFile") file = &upload;
  }
  if (!file) {
    // Larger files arrive through object storage, which this service does not hold yet.
    if (call.params.has("url")) return fail(Code::BadRequest, "Importing a file from storage is not available yet");
    return fail(Code::BadRequest, "missing parameter uploadFile");
  }
  if (file->content.size() > kImportFileLimit) return fail(Code::BadRequest, "The import file is larger than 10 MiB");
  auto tree = transfer::parseBookmarkFile(file->content);
  if (!tree) return fail(Code::ImportWrongFormat, "Wrong format to import bookmarks");
  const auto found = static_cast<std::int64_t>(store::countLinks(*tree));
  auto taskId = store::startImportTask(backend.db, call.session.userId, found);
  if (!taskId) return fail(Code::ImportRunning, "There are import tasks in progress");
  backend.imports.enqueue(call.session.userId, *taskId, std::move(*tree));
  return ok({{"over", false}, {"taskId", std::to_string(*taskId)}});
}

}  // namespace

void registerImport(http::Router& router, Backend& backend) {
  router.get("/import/ready", Access::Session, [&backend](Call& call) -> Outcome {
    return ok(!store::importRunning(backend.db, call.session.userId));
  });

  router.post("/v2/bookmark/import", Access::Session,
              [&backend](Call& call) { return startImport(backend, call); });

  router.get("/importTask/progress", Access::Session, [&backend](Call& call) -> Outcome {
    const auto taskId = call.params.requiredId("taskId");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    auto task = store::findImportTask(backend.db, call.session.userId, taskId);
    if (!task) return fail(Code::NotFound, "Import task not found");
    return ok({{"over", task->over},
               {"result", task->over ? task->result : ""},
               {"found", task->found},
               {"imported", task->imported},
               {"skipped", task->skipped}});
  });
}

}  // namespace vantu::api
