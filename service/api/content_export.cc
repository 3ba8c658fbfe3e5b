// Cards' content and marks as text to copy, or as files (text, Markdown, HTML,
// PDF), zipped one file per card when asked.
#include <map>

#include "api/backend.h"
#include "api/file_services.h"
#include "api/mark_export.h"
#include "store/cards.h"
#include "store/marks.h"
#include "transfer/export_documents.h"
#include "transfer/file_names.h"
#include "transfer/zip_writer.h"

namespace vantu::api {
namespace {

using http::Access;
using http::Call;
using http::Code;
using http::fail;
using http::ok;
using http::Outcome;
using transfer::Document;
using transfer::FileFormat;

// Turns a user's cards, or marks grouped by card, into a reply: plain text in the body, one file,
// or a zip with a file per card or snapshot. Each route parses its parameters, collecting
// rejections on the params object, and returns that failure before reading the store. Cards always
// come through cardsInOrder, so deleted, missing and repeated ids drop out the same way on every
// path. They become Documents or stored snapshots, which fileReply or snapshotReply write out.
// kMaxBatch caps the ids in one request.
constexpr std::size_t kMaxBatch = 1000;

// The user's cards of `ids` with their content (list rows leave articles out),
// in the order asked for; cards in the recycle bin are not exported.
std::vector<store::Card> cardsInOrder(Backend& backend, std::int64_t userId, const std::vector<std::int64_t>& ids) {
  std::vector<store::Card> cards;
  for (auto id : ids) {
    auto card = store::getCard(backend.db, userId, id);
    // Keeps the first occurrence of a repeated id, so ids 5, 9, 5 give cards 5 and 9 in that
    // order. Ids with no card for this user, and cards with a deleted time, are skipped silently,
    // so the result may be shorter or empty.
    if (card && !card->deletedTime && std::ranges::none_of(cards, [id](const store::Card& c) { return c.id == id; })) {
      cards.push_back(std::move(*card));
    }
  }
  return cards;
}

// format is empty only when the type was unknown, which readCardRequest has already rejected, so
// routes dereference it once the params failure has been checked.
struct CardRequest {
  std::vector<std::int64_t> ids;
  std::optional<FileFormat> format;
  bool snapshot = false;
};

// Only records rejections on p, so the caller must check p.failure() before using the result,
// since ids may be empty or too many and format may be empty. allowPdf is false for the route that
// answers with text in the body.
CardRequest readCardRequest(http::Params& p, bool allowPdf) {
  CardRequest request{p.joinedIds("engineIds"), transfer::fileFormat(p.required("type", 8)),
                      p.flag("snap").value_or(false)};
  if (request.ids.empty()) p.reject("missing parameter engineIds");
  if (request.ids.size() > kMaxBatch) p.reject("at most 1000 ids");
  if (!request.format || (!allowPdf && *request.format == FileFormat::Pdf)) {
    p.reject(allowPdf ? "type must be text, md, html or pdf" : "type must be text, md or html");
  }
  return request;
}

struct Snapshot {
  std::string title;
  std::string html;
};

// The stored snapshots of the request's cards that have one, in the order asked for.
std::expected<std::vector<Snapshot>, http::Failure> cardSnapshots(Backend& backend, FileServices& files, Call& call,
                                                                  const CardRequest& request) {
  // Snapshots are stored only as HTML, so any other type is refused before any card is read.
  if (request.format != FileFormat::Html)
    return std::unexpected(http::Failure{Code::BadRequest, "a snapshot exports as html"});
  std::vector<Snapshot> snapshots;
  for (const auto& card : cardsInOrder(backend, call.session.userId, request.ids)) {
    // Cards without a stored snapshot are skipped, and the card's title names the file, or its
    // address when the title is empty.
    if (auto html = readSnapshot(backend, files, call.session.userId, card)) {
      snapshots.push_back({card.title.empty() ? card.targetUrl : card.title, std::move(*html)});
    }
  }
  // NotFound is returned only when no requested card had a snapshot; a partial set is exported as
  // it is.
  if (snapshots.empty()) return std::unexpected(http::Failure{Code::NotFound, "No snapshot is stored for these cards"});
  return snapshots;
}

// One snapshot page as it is, or a zip with one page per card.
Outcome snapshotReply(std::vector<Snapshot> snapshots, bool compressed) {
  // A page is sent bare only when it is the only one and compressed is off; two or more snapshots
  // are zipped even without compressed.
  if (!compressed && snapshots.size() == 1) {
    return http::okFile({std::move(snapshots.front().html), "text/html; charset=utf-8",
                         transfer::safeFileName(snapshots.front().title) + ".html"});
  }
  std::vector<transfer::ZipEntry> entries;
  for (auto& snapshot : snapshots)
    entries.push_back({transfer::safeFileName(snapshot.title) + ".html", std::move(snapshot.html)});
  auto zip = transfer::writeZip(entries);
  if (!zip) return fail(Code::Unknown, "The export could not be written");
  return http::okFile({std::move(*zip), "application/zip", "Vantu snapshots.zip"});
}

// The documents of the request, or why there are none.
std::expected<std::vector<Document>, http::Failure> cardDocuments(Backend& backend, Call& call,
                                                                  const CardRequest& request) {
  std::vector<Document> documents;
  for (const auto& card : cardsInOrder(backend, call.session.userId, request.ids)) {
    documents.push_back(transfer::cardDocument(card));
  }
  // Reached when every requested card was missing, deleted or not the user's.
  if (documents.empty()) return std::unexpected(http::Failure{Code::NotFound, "Card not found"});
  return documents;
}

// One file, or a zip with one file per document.
Outcome fileReply(const std::vector<Document>& documents, FileFormat format, bool compressed,
                  const std::string& batchName) {
  const std::string extension(transfer::fileExtension(format));
  // Uncompressed, all documents go into one file, named after the only document's title, or after
  // batchName when there are several.
  if (!compressed) {
    auto bytes = transfer::documentsFile(documents, format);
    if (!bytes) return fail(Code::Unknown, "The export could not be written");
    const std::string name = documents.size() == 1 ? documents.front().title : batchName;
    return http::okFile(
        {std::move(*bytes), std::string(transfer::contentType(format)), transfer::safeFileName(name) + extension});
  }
  std::vector<transfer::ZipEntry> entries;
  for (const auto& document : documents) {
    // Compressed, each document is written on its own, and one failing document fails the whole
    // export rather than being left out of the zip.
    auto bytes = transfer::documentsFile({document}, format);
    if (!bytes) return fail(Code::Unknown, "The export could not be written");
    entries.push_back({transfer::safeFileName(document.title) + extension, std::move(*bytes)});
  }
  auto zip = transfer::writeZip(entries);
  if (!zip) return fail(Code::Unknown, "The export could not be written");
  return http::okFile({std::move(*zip), "application/zip", transfer::safeFileName(batchName) + ".zip"});
}

// Marks grouped into one document per card, cards in the order of their first mark.
std::vector<Document> markDocuments(Backend& backend, std::int64_t userId, const std::vector<store::Mark>& marks) {
  // cardOrder keeps cards in the order of their first mark while byCard groups the marks: marks on
  // cards 7, 3, 7 give the order 7, 3, with card 7 holding its two marks in the order given.
  std::vector<std::int64_t> cardOrder;
  std::map<std::int64_t, std::vector<store::Mark>> byCard;
  for (const auto& mark : marks) {
    if (!byCard.contains(mark.cardId)) cardOrder.push_back(mark.cardId);
    byCard[mark.cardId].push_back(mark);
  }
  std::vector<Document> documents;
  // Marks on deleted or missing cards drop out with their card, because cardsInOrder skips it.
  for (const auto& card : cardsInOrder(backend, userId, cardOrder)) {
    documents.push_back({card.title.empty() ? card.targetUrl : card.title, card.targetUrl,
                         [cardMarks = byCard[card.id]](FileFormat format) {
                           // Only Markdown and HTML have their own mark form; PDF, like text,
                           // renders the marks as text.
                           const auto form = format == FileFormat::Markdown ? ExportFormat::Markdown
                                             : format == FileFormat::Html   ? ExportFormat::Html
                                                                            : ExportFormat::Text;
                           return exportMarks(cardMarks, form);
                         }});
  }
  return documents;
}

}  // namespace

void registerContentExport(http::Router& router, Backend& backend, FileServices& files) {
  router.post("/search_engines/export/text", Access::Session, [&backend, &files](Call& call) -> Outcome {
    const auto request = readCardRequest(call.params, false);
    // Stops on any rejection from readCardRequest before request.format is dereferenced.
    if (auto f = call.params.failure()) return std::unexpected(*f);
    if (request.snapshot) {
      auto snapshots = cardSnapshots(backend, files, call, request);
      if (!snapshots) return std::unexpected(snapshots.error());
      std::string text;
      // The pages are joined end to end with no separator.
      for (const auto& snapshot : *snapshots) text += snapshot.html;
      return ok(std::move(text));
    }
    auto documents = cardDocuments(backend, call, request);
    if (!documents) return std::unexpected(documents.error());
    return ok(transfer::documentsText(*documents, *request.format));
  });

  router.post("/search_engines/export", Access::Session, [&backend, &files](Call& call) -> Outcome {
    const auto request = readCardRequest(call.params, true);
    // Read before the failure check, so a bad compressed flag is reported together with the other
    // parameter errors.
    const bool compressed = call.params.flag("compressed").value_or(false);
    if (auto f = call.params.failure()) return std::unexpected(*f);
    if (request.snapshot) {
      auto snapshots = cardSnapshots(backend, files, call, request);
      if (!snapshots) return std::unexpected(snapshots.error());
      return snapshotReply(std::move(*snapshots), compressed);
    }
    auto documents = cardDocuments(backend, call, request);
    if (!documents) return std::unexpected(documents.error());
    return fileReply(*documents, *request.format, compressed, "Vantu export");
  });

  // `markIds`, or `engineId` for every mark of one card.
  router.post("/marks/export", Access::Session, [&backend](Call& call) -> Outcome {
    auto& p = call.params;
    const auto ids = p.joinedIds("markIds");
    const auto cardId = p.id("engineId");
    const auto format = transfer::fileFormat(p.required("type", 8));
    const bool compressed = p.flag("compressed").value_or(false);
    // Either list is enough; when both are given, markIds is used and engineId is ignored.
    if (ids.empty() && !cardId) p.reject("missing parameter markIds");
    if (ids.size() > kMaxBatch) p.reject("at most 1000 ids");
    if (!format) p.reject("type must be text, md, html or pdf");
    if (auto f = p.failure()) return std::unexpected(*f);
    const auto user = call.session.userId;
    // With engineId alone, every mark of that card is taken.
    const auto marks = ids.empty() ? store::cardMarks(backend.db, user, *cardId, store::Suggestions::Leave)
                                   : store::marksByIds(backend.db, user, ids);
    auto documents = markDocuments(backend, user, marks);
    // Covers unknown mark ids and marks whose cards are deleted or not found.
    if (documents.empty()) return fail(Code::NotFound, "Mark not found");
    return fileReply(documents, *format, compressed, "Annotations");
  });
}

}  // namespace vantu::api
