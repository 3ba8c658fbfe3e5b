// Bookmark-file import: readiness, start (parsed here, written in the
// background) and the task's progress.
#include <algorithm>
#include <utility>

#include "api/file_services.h"
#include "store/imports.h"
#include "transfer/import_worker.h"
#include "transfer/link_files.h"

namespace vantu::api {
namespace {

using http::Access;
using http::Call;
using http::Code;
using http::fail;
using http::ok;
using http::Outcome;

// 10 MiB (10 × 1048576 bytes) for a file sent in the form itself.
constexpr std::size_t kImportFileLimit = 10'485'760;
// Files too large for the form go to storage first; the import page refuses 100 MiB and more.
constexpr std::int64_t kStoredImportFileLimit = 104'857'600;

// A form part named "uploadFile" is used first. Only without one is a "url" read, pointing to a
// file already stored on this host, which may be up to 100 MiB.
Outcome startImport(Backend& backend, FileServices& files, Call& call) {
  std::string content;
  const auto upload =
      std::ranges::find_if(call.uploads, [](const http::Upload& part) { return part.name == "uploadFile"; });
  if (upload != call.uploads.end()) {
    // The size is checked before the content is moved out of the request.
    if (upload->content.size() > kImportFileLimit)
      return fail(Code::BadRequest, "The import file is larger than 10 MiB");
    content = std::move(upload->content);
  } else {
    // When neither source is present the reply names uploadFile, the expected field, rather than
    // url.
    if (!call.params.has("url")) return fail(Code::BadRequest, "missing parameter uploadFile");
    const auto address = call.params.required("url", 2048);
    if (auto f = call.params.failure()) return std::unexpected(*f);
    auto stored = readStoredFile(backend, files, call, address, kStoredImportFileLimit, "The import file");
    if (!stored) return std::unexpected(stored.error());
    content = std::move(stored->bytes);
  }
  // countLinks returns nothing for content it cannot parse as a bookmark file; otherwise its count
  // becomes the task's "found" figure.
  const auto found = transfer::countLinks(content);
  if (!found) return fail(Code::ImportWrongFormat, "Wrong format to import bookmarks");
  // The content goes to the background worker only after startImportTask has created the row. When
  // it returns no task id the reply is ImportRunning.
  auto taskId = store::startImportTask(backend.db, call.session.userId, static_cast<std::int64_t>(*found));
  if (!taskId) return fail(Code::ImportRunning, "There are import tasks in progress");
  backend.imports.enqueue(call.session.userId, *taskId, std::move(content));
  return ok({{"over", false}, {"taskId", std::to_string(*taskId)}});
}

}  // namespace

void registerImport(http::Router& router, Backend& backend, FileServices& files) {
  // Ready means no import of this user is still running.
  router.get("/import/ready", Access::Session,
             [&backend](Call& call) -> Outcome { return ok(!store::importRunning(backend.db, call.session.userId)); });

  router.post("/v2/bookmark/import", Access::Session,
              [&backend, &files](Call& call) { return startImport(backend, files, call); });

  router.get("/importTask/progress", Access::Session, [&backend](Call& call) -> Outcome {
    const auto taskId = call.params.requiredId("taskId");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    auto task = store::findImportTask(backend.db, call.session.userId, taskId);
    if (!task) return fail(Code::NotFound, "Import task not found");
    // The result stays empty until the task is over.
    return ok({{"over", task->over},
               {"result", task->over ? task->result : ""},
               {"found", task->found},
               {"imported", task->imported},
               {"skipped", task->skipped}});
  });
}

}  // namespace vantu::api
