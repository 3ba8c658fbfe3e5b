/*
 * Works out what a share exposes to others. sharedItem refuses when access is off. It then loads
 * the shared mark (when the target names one) and the card that mark belongs to, or else the
 * target card directly, from the owner's records. It gives nothing if either record is missing.
 * visibleMarks narrows the owner's marks of that card by the share's highlight and note switches.
 * authorName and shareAddress supply the sharer's display name and the share's public link.
 */
#include "api/shared_items.h"

#include <httplib.h>

#include "http/url_text.h"
#include "store/accounts.h"
#include "store/cards.h"

namespace vantu::api {

std::optional<SharedItem> sharedItem(Backend& backend, const store::Share& share) {
  if (!share.allowAccess) return std::nullopt;
  SharedItem item;
  std::int64_t cardId = 0;
  if (share.target.markId) {
    auto mark = store::getMark(backend.db, share.userId, *share.target.markId);
    if (!mark) return std::nullopt;
    item.mark = *mark;
    cardId = mark->cardId;
  } else {
    cardId = *share.target.cardId;
  }
  auto card = store::getCard(backend.db, share.userId, cardId);
  if (!card) return std::nullopt;
  item.card = *card;
  return item;
}

std::vector<store::Mark> visibleMarks(Backend& backend, const store::Share& share, std::int64_t cardId) {
  std::vector<store::Mark> marks;
  if (!share.showHighlight) return marks;
  for (auto& mark : store::cardMarks(backend.db, share.userId, cardId, store::Suggestions::Leave)) {
    if (!share.showNote) mark.noteText.reset();
    marks.push_back(std::move(mark));
  }
  return marks;
}

std::string authorName(Backend& backend, std::int64_t userId) {
  auto user = store::findUser(backend.db, userId);
  return user && !user->nickName.empty() ? user->nickName : "Vantuer";
}

std::string shareAddress(const httplib::Request& request, const std::string& name) {
  const std::string host = request.get_header_value("Host");
  if (!http::plainHost(host)) return "";
  return "http://" + host + kSharePagePath + name;
}

}  // namespace vantu::api
