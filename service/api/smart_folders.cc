// Smart folders: list, create, update (also rename and icon), delete, sort and
// the preview of the cards a form would hold.
#include "api/smart_folders.h"
#include "api/backend.h"
#include "api/list_params.h"
#include "store/smart_folders.h"

namespace vantu::api {
namespace {

using http::Access;
using http::Call;
using http::Code;
using http::fail;
using http::ok;
using http::Outcome;

// Limit given to p.text for the folder name.
constexpr std::size_t kNameLimit = 50;
// Longest keyword in characters, checked with countChars before trimming.
constexpr std::size_t kKeywordLimit = 200;
// Most entries allowed in the keywords list, blank ones included.
constexpr std::size_t kMaxKeywords = 20;

// Accepted filterType values for a keyword are 0 and 3 to 6; for example, 1 and 2 are refused.
bool knownFilterType(std::int64_t type) { return type == 0 || (type >= 3 && type <= 6); }

std::optional<int> choice(http::Params& p, const char* name, int max) {
  // Gives nothing whenever p.integer does; otherwise it gives the value narrowed to int.
  auto value = p.integer(name, 0, max);
  return value ? std::optional(static_cast<int>(*value)) : std::nullopt;
}

// Strips spaces, tabs, CR and LF from both ends, and text made only of those gives an empty
// string. For example, "  news  " becomes "news".
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// `keywords`: JSON text of [{keyword, filterType}]; blank keywords are dropped.
std::optional<std::vector<store::KeywordCondition>> keywords(http::Params& p) {
  auto list = p.jsonText("keywords");
  // A null result means the parameter was not sent; the edit then carries no keywords.
  if (list.is_null()) return std::nullopt;
  std::vector<store::KeywordCondition> out;
  // The size is checked before the entries. The first bad entry stops the loop and rejects the
  // whole list.
  bool valid = list.is_array() && list.size() <= kMaxKeywords;
  for (const auto& entry : list) {
    const auto keyword = entry.is_object() ? entry.value("keyword", nlohmann::json()) : nlohmann::json();
    const auto type = entry.is_object() ? entry.value("filterType", nlohmann::json()) : nlohmann::json();
    valid = valid && keyword.is_string() && http::countChars(keyword.get<std::string>()) <= kKeywordLimit &&
            type.is_number_integer() && knownFilterType(type.get<std::int64_t>());
    if (!valid) break;
    // Length is judged on the untrimmed keyword. An entry that trims to nothing is dropped, but it
    // still counts against kMaxKeywords.
    const auto text = trimmed(keyword.get<std::string>());
    if (!text.empty()) out.push_back({text, type.get<int>()});
  }
  if (!valid) {
    p.reject("keywords must be a JSON array of {keyword, filterType} with filterType 0, 3, 4, 5 or 6");
    return std::nullopt;
  }
  return out;
}

nlohmann::json smartFolderJson(const store::SmartFolder& f) {
  auto keywordList = nlohmann::json::array();
  for (const auto& k : f.conditions.keywords)
    keywordList.push_back({{"keyword", k.keyword}, {"filterType", k.filterType}});
  std::string filters;
  // Types are joined with commas: {3, 6} gives "3,6", and no types give an empty string.
  for (int type : f.conditions.types) filters += (filters.empty() ? "" : ",") + std::to_string(type);
  // Ids go out as strings; an unset coverType is sent as null.
  return {{"idStr", std::to_string(f.id)},
          {"name", f.name},
          {"keywordList", std::move(keywordList)},
          {"filters", filters},
          {"articleState", f.conditions.articleState},
          {"filterCondition", f.conditions.filterCondition},
          {"showMark", f.conditions.showMark},
          {"showStarTarget", f.conditions.showStarTarget},
          {"showUnread", f.conditions.showUnread},
          {"createTimeIntervalType", f.conditions.createTimeIntervalType},
          {"coverType", f.coverType ? nlohmann::json(*f.coverType) : nlohmann::json(nullptr)},
          {"coverContent", f.coverContent},
          {"coverAdaptive", f.coverAdaptive},
          {"index", f.position}};
}

// Every missing-folder reply goes through this one failure.
Outcome notFound() { return fail(Code::FolderGone, "Smart folder doesn't exist."); }

// A suggested smart folder: a name and description in both languages and the record to copy.
struct Recommendation {
  // Index 0 holds the Chinese text and index 1 the English, matching the language index chosen by
  // the list route.
  const char* name[2];  // Chinese, English
  const char* description[2];
  const char* emoji;
  store::SmartConditions conditions;
};

// Default conditions changed by `set`.
template <class Set>
store::SmartConditions with(Set set) {
  // Starts from default-constructed conditions, so each recommendation sets only what differs.
  store::SmartConditions conditions;
  set(conditions);
  return conditions;
}

// What the form offers under "Recommendations"; nothing is stored until the user saves.
const std::vector<Recommendation>& recommendations() {
  // Built once on first use and shared by every later call.
  static const std::vector<Recommendation> kRecommendations = {
      {{"本周待读", "To read this week"},
       {"最近 7 天保存、还没打开过的文章", "Articles saved in the last 7 days that you have not opened yet"},
       "📚",
       with([](auto& c) {
         c.types = {0};
         c.articleState = 1;
         c.showUnread = 1;
         c.createTimeIntervalType = 1;
       })},
      {{"星标文章", "Starred articles"}, {"加了星标的文章", "Articles you starred"}, "⭐", with([](auto& c) {
         c.types = {0};
         c.articleState = 1;
         c.showStarTarget = 1;
       })},
      {{"有标注的内容", "Annotated"},
       {"你划过线或写过笔记的内容", "Everything you highlighted or wrote a note on"},
       "🖍️",
       with([](auto& c) { c.showMark = 1; })},
      {{"本月笔记", "Memos this month"},
       {"最近 30 天写下的笔记", "Memos written in the last 30 days"},
       "📝",
       with([](auto& c) {
         c.types = {2};
         c.createTimeIntervalType = 2;
       })},
      {{"视频网站", "Video sites"}, {"从视频网站保存的链接", "Links saved from video sites"}, "🎬", with([](auto& c) {
         c.keywords = {{"youtube.com", 4}, {"bilibili.com", 4}, {"vimeo.com", 4}};
       })},
      {{"图片与文件", "Images and files"},
       {"上传的图片和文件", "Images and files you uploaded"},
       "🗂️",
       with([](auto& c) {
         c.types = {3, 6};
       })},
  };
  return kRecommendations;
}

nlohmann::json recommendationJson(const Recommendation& r, int language, std::size_t index) {
  // Builds a throwaway folder with id 0, cover type 1 and the emoji as cover content, so
  // recommendations serialize like saved folders.
  store::SmartFolder folder;
  folder.id = 0;
  folder.name = r.name[language];
  folder.conditions = r.conditions;
  folder.coverType = 1;
  folder.coverContent = r.emoji;
  auto json = smartFolderJson(folder);
  // idStr is replaced by a 1-based label: index 0 becomes recommended-1.
  json["idStr"] = "recommended-" + std::to_string(index + 1);
  json["description"] = r.description[language];
  return json;
}

}  // namespace

store::SmartFolderEdit readSmartFolderEdit(http::Params& p) {
  // Every field is optional, and one missing from the request stays empty in the edit. A name that
  // is blank after trimming is rejected.
  store::SmartFolderEdit edit;
  if (auto name = p.text("name", kNameLimit)) {
    edit.name = trimmed(*name);
    if (edit.name->empty()) p.reject("name must not be empty");
  }
  edit.keywords = keywords(p);
  if (p.has("filters")) {
    std::vector<int> types;
    // filters are range-checked to 0..6 by joinedIntegers, a wider set than the keyword filter
    // types.
    for (auto type : p.joinedIntegers("filters", 0, 6)) types.push_back(static_cast<int>(type));
    edit.types = std::move(types);
  }
  edit.articleState = choice(p, "articleState", 2);
  edit.filterCondition = choice(p, "filterCondition", 1);
  edit.showMark = choice(p, "showMark", 2);
  edit.showStarTarget = choice(p, "showStarTarget", 2);
  edit.showUnread = choice(p, "showUnread", 2);
  edit.createTimeIntervalType = choice(p, "createTimeIntervalType", 2);
  // coverType accepts -1 to 2; coverContent and coverAdaptive are passed on as given.
  if (auto type = p.integer("coverType", -1, 2)) edit.coverType = static_cast<int>(*type);
  edit.coverContent = p.text("coverContent", 1024);
  edit.coverAdaptive = p.flag("coverAdaptive");
  return edit;
}

std::expected<store::CardQuery, http::Failure> readSmartFolderQuery(Backend& backend, Call& call, ListForm form) {
  // The folder's stored conditions are applied on top of the list query; a folder the user does
  // not have answers FolderGone.
  const auto id = call.params.requiredId("aisearchId");
  auto query = readListQuery(backend, call, form);
  if (!query) return std::unexpected(query.error());
  auto folder = store::findSmartFolder(backend.db, call.session.userId, id);
  if (!folder) return std::unexpected(notFound().error());
  store::applyConditions(*query, folder->conditions);
  return query;
}

void registerSmartFolders(http::Router& router, Backend& backend) {
  // With `advice`, the suggestions of the form (in `lang`: "zh", else English) instead of the user's own.
  router.get("/v2/aisearch/list", Access::Session, [&backend](Call& call) -> Outcome {
    const bool advice = call.params.flag("advice").value_or(false);
    // Only "zh" selects Chinese; any other or missing lang gives English.
    const int language = call.params.text("lang", 10).value_or("") == "zh" ? 0 : 1;
    if (auto f = call.params.failure()) return std::unexpected(*f);
    auto list = nlohmann::json::array();
    if (advice) {
      for (std::size_t i = 0; i < recommendations().size(); ++i) {
        list.push_back(recommendationJson(recommendations()[i], language, i));
      }
      return ok(std::move(list));
    }
    for (const auto& f : store::listSmartFolders(backend.db, call.session.userId)) list.push_back(smartFolderJson(f));
    return ok(std::move(list));
  });

  router.post("/v2/aisearch/new", Access::Session, [&backend](Call& call) -> Outcome {
    auto edit = readSmartFolderEdit(call.params);
    // Creating needs a name; updating does not.
    if (!edit.name) call.params.reject("missing parameter name");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    return ok(smartFolderJson(store::createSmartFolder(backend.db, call.session.userId, edit)));
  });

  router.post("/v2/aisearch/update", Access::Session, [&backend](Call& call) -> Outcome {
    const auto id = call.params.requiredId("idStr");
    auto edit = readSmartFolderEdit(call.params);
    if (auto f = call.params.failure()) return std::unexpected(*f);
    // A false result from the store is answered as a missing folder.
    if (!store::updateSmartFolder(backend.db, call.session.userId, id, edit)) return notFound();
    return ok();
  });

  router.post("/aisearch/delete/{id}", Access::Session, [&backend](Call& call) -> Outcome {
    if (!store::deleteSmartFolder(backend.db, call.session.userId, call.pathId)) return notFound();
    return ok();
  });

  router.post("/aisearch/sort", Access::Session, [&backend](Call& call) -> Outcome {
    auto list = call.params.jsonText("aisearchStr");
    std::vector<std::int64_t> ids;
    // The list must hold 1 to 1000 entries, each an object whose idStr is a string that parseId
    // accepts. One bad entry rejects the whole list.
    bool valid = list.is_array() && !list.empty() && list.size() <= 1000;
    for (const auto& entry : list) {
      const auto id = entry.is_object() && entry.contains("idStr") && entry["idStr"].is_string()
                          ? http::parseId(entry["idStr"].get<std::string>())
                          : std::nullopt;
      valid = valid && id.has_value();
      if (!valid) break;
      ids.push_back(*id);
    }
    if (!valid) call.params.reject("aisearchStr must be a JSON array of {idStr}");
    if (auto f = call.params.failure()) return std::unexpected(*f);
    // Ids go to the store in the order given; a false result is answered as a missing folder.
    if (!store::sortSmartFolders(backend.db, call.session.userId, ids)) return notFound();
    return ok();
  });

  router.get("/search_engine/my/aisearch/preview", Access::Session, [&backend](Call& call) -> Outcome {
    // The form is applied to an unsaved folder, and its conditions to the query, so nothing is
    // stored.
    const auto edit = readSmartFolderEdit(call.params);
    auto query = readListQuery(backend, call, ListForm::Query);
    if (!query) return std::unexpected(query.error());
    store::SmartFolder form;
    store::applyEdit(form, edit);
    store::applyConditions(*query, form.conditions);
    auto page = store::listCards(backend.db, call.session.userId, *query);
    return pageReply(page.value(), query->pageSize);
  });
}

}  // namespace vantu::api
