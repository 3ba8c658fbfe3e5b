// Service benchmark: p50 and p99 of list pages, a title-ordered page deep in,
// full-text search and a smart-folder preview, over HTTP against the in-process service, each beside
// the same SQL run directly on SQLite (the floor) as a ratio.
//
//   vantu-bench-seed --data DIR --cards 100000
//   vantu-bench-service --data DIR [--requests 200]
#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <httplib.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "auth/credentials.h"
#include "store/card_rows.h"
#include "vantu/service.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
  double p50 = 0, p99 = 0;
};

Figures measure(int runs, const std::function<void()>& work) {
  for (int i = 0; i < 5; ++i) work();  // warm caches
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    work();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)]};
}

// The floor: the count, the page and its tags, as the store runs them.
struct Floor {
  std::string from = " FROM cards c WHERE c.user_id = ?1";
  std::string where = {};  // after "FROM cards c WHERE c.user_id = ?1 AND ..."
  std::string order = {};
  std::string cursor = {};  // narrows the page only; the total counts the whole list
  std::vector<std::variant<std::int64_t, std::string>> values = {};  // bound as ?2, ?3... in order
  int limit = 30;
  int offset = 0;
  std::string hits = {};  // a full-text expression: its hits are counted first, as the store does
};

void runFloor(SQLite::Database& db, std::int64_t user, const Floor& floor) {
  auto bindAll = [&](SQLite::Statement& s) {
    s.bind(1, static_cast<int64_t>(user));
    int i = 2;
    for (const auto& value : floor.values) {
      if (i > s.getBindParameterCount()) break;
      if (const auto* number = std::get_if<std::int64_t>(&value)) {
        s.bind(i++, static_cast<int64_t>(*number));
      } else {
        s.bind(i++, std::get<std::string>(value));
      }
    }
  };
  if (!floor.hits.empty()) {
    SQLite::Statement hits(db, "SELECT COUNT(*) FROM cards_fts WHERE cards_fts MATCH ?");
    hits.bind(1, floor.hits);
    hits.executeStep();
  }
  SQLite::Statement count(
      db, "SELECT COUNT(*)" + floor.from + " AND c.deleted_time IS NULL AND c.archiving = 0" + floor.where);
  bindAll(count);
  count.executeStep();
  SQLite::Statement page(db, std::string("SELECT ") + vantu::store::rows::kListColumns + floor.from +
                                 " AND c.deleted_time IS NULL AND c.archiving = 0" + floor.where + floor.cursor +
                                 floor.order + " LIMIT " + std::to_string(floor.limit) + " OFFSET " +
                                 std::to_string(floor.offset));
  bindAll(page);
  auto cards = vantu::store::rows::readAll(db, page);
  if (cards.empty() && floor.values.empty()) throw std::runtime_error("empty floor page");
}

}  // namespace

int main(int argc, char** argv) {
  std::string dataDir;
  int runs = 200;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--data")) dataDir = argv[i + 1];
    if (!std::strcmp(argv[i], "--requests")) runs = std::stoi(argv[i + 1]);
  }
  if (dataDir.empty()) {
    std::cerr << "usage: vantu-bench-service --data DIR [--requests N]  (seed DIR with vantu-bench-seed)\n";
    return 2;
  }
  spdlog::set_level(spdlog::level::warn);
  vantu::ServiceOptions options;
  options.dataDir = dataDir;
  auto service = vantu::Service::start(options);
  if (!service) {
    std::cerr << vantu::describe(service.error()) << "\n";
    return 1;
  }
  httplib::Client client("127.0.0.1", (*service)->port());
  client.set_keep_alive(true);
  auto login = client.Post("/c/api/v2/login", httplib::Params{{"userName", "bench@example.org"},
                                                              {"password", vantu::auth::md5Hex("bench password")}});
  const std::string token = nlohmann::json::parse(login->body)["data"]["token"];
  const httplib::Headers auth{{"Authorization", token}};

  SQLite::Database db(dataDir + "/library.sqlite3", SQLite::OPEN_READONLY);
  const std::int64_t user = db.execAndGet("SELECT id FROM users WHERE email = 'bench@example.org'").getInt64();
  const std::int64_t cardCount = db.execAndGet("SELECT COUNT(*) FROM cards").getInt64();
  const std::string inbox = " AND c.folder_id = (SELECT id FROM folders WHERE user_id = ?1 AND is_inbox = 1)";
  // A cursor two thirds down the inbox.
  SQLite::Statement deep(db,
                         "SELECT c.id, c.create_time FROM cards c WHERE c.user_id = ?1 AND c.deleted_time IS NULL "
                         "AND c.archiving = 0" +
                             inbox +
                             " ORDER BY c.create_time DESC, c.id DESC LIMIT 1 OFFSET "
                             "(SELECT COUNT(*) * 2 / 3 FROM cards c WHERE c.user_id = ?1" +
                             inbox + ")");
  deep.bind(1, static_cast<int64_t>(user));
  deep.executeStep();
  const std::int64_t cursorId = deep.getColumn(0).getInt64();
  const std::int64_t cursorTime = deep.getColumn(1).getInt64();
  const int deepPage = static_cast<int>(cardCount * 2 / 3 / 30);

  struct Scenario {
    std::string name;
    std::string path;
    httplib::Params params;
    Floor floor;
  };
  const std::string byDate = " ORDER BY c.create_time DESC, c.id DESC";
  // Many hits: walk the list and test each card; few hits: read the hits first.
  const std::string match = " AND c.id IN (SELECT rowid FROM cards_fts WHERE cards_fts MATCH ?2)";
  const std::string fromHits =
      " FROM cards_fts CROSS JOIN cards c ON c.id = cards_fts.rowid WHERE cards_fts MATCH ?2 AND c.user_id = ?1";
  // A smart folder's "any field" keyword: substrings in the fields and tags, words in the index.
  const std::string anyField =
      " AND (c.title LIKE ?2 ESCAPE '\\' OR c.description LIKE ?2 ESCAPE '\\' OR c.target_url LIKE ?2 ESCAPE '\\' "
      "OR EXISTS (SELECT 1 FROM card_tags ct JOIN tags t ON t.id = ct.tag_id WHERE ct.card_id = c.id "
      "AND t.path LIKE ?2 ESCAPE '\\') OR c.id IN (SELECT rowid FROM cards_fts WHERE cards_fts MATCH ?3))";
  const std::vector<Scenario> scenarios = {
      {"inbox by date, first page", "/c/api/v2/search_engine/inbox", {}, {.where = inbox, .order = byDate}},
      {"inbox by date, cursor 2/3 in",
       "/c/api/v2/search_engine/inbox",
       {{"lastBookmarkId", std::to_string(cursorId)}},
       {.where = inbox,
        .order = byDate,
        .cursor = " AND (c.create_time, c.id) < (?2, ?3)",
        .values = {cursorTime, cursorId}}},
      {"title order, page " + std::to_string(deepPage),
       "/c/api/v2/search_engine/query",
       {{"orderType", "1"}, {"asc", "true"}, {"page", std::to_string(deepPage)}},
       {.order = " ORDER BY c.title COLLATE NOCASE ASC, c.id ASC", .offset = (deepPage - 1) * 30}},
      {"full text, common word",
       "/c/api/search",
       {{"keyword", "data"}, {"size", "50"}},
       {.where = match, .order = byDate, .values = {std::string("\"data\"")}, .limit = 50, .hits = "\"data\""}},
      {"full text, rare word",
       "/c/api/search",
       {{"keyword", "quokkapedia"}, {"size", "50"}},
       {.from = fromHits,
        .order = byDate,
        .values = {std::string("\"quokkapedia\"")},
        .limit = 50,
        .hits = "\"quokkapedia\""}},
      {"smart folder preview, any field",
       "/c/api/search_engine/my/aisearch/preview",
       {{"keywords", R"([{"keyword":"quokkapedia","filterType":0}])"}},
       {.where = anyField, .order = byDate, .values = {std::string("%quokkapedia%"), std::string("\"quokkapedia\"")}}},
  };

  std::cout << "cards: " << cardCount << ", requests per row: " << runs << "\n";
  std::cout << "scenario                          service p50/p99 ms    SQLite p50/p99 ms    ratio p50\n";
  double worst = 0;
  for (const auto& s : scenarios) {
    const auto http = measure(runs, [&] {
      auto reply = client.Get(s.path, s.params, auth);
      if (!reply || reply->status != 200 || reply->body.find("\"code\":200") == std::string::npos) {
        throw std::runtime_error("request failed: " + s.path + " " + (reply ? reply->body.substr(0, 200) : ""));
      }
    });
    const auto floor = measure(runs, [&] { runFloor(db, user, s.floor); });
    const double ratio = http.p50 / floor.p50;
    worst = std::max(worst, ratio);
    std::printf("%-33s %8.2f / %-8.2f    %8.2f / %-8.2f    %6.2fx\n", s.name.c_str(), http.p50, http.p99, floor.p50,
                floor.p99, ratio);
  }
  std::printf("summary: %lld cards, worst service/SQLite p50 ratio %.2fx (vantu-bench-service --data %s)\n",
              static_cast<long long>(cardCount), worst, dataDir.c_str());
  (*service)->stop();
  return 0;
}
