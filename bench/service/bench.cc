// Service benchmark: p50 and p99 of every list and search of the card, mark and
// smart-folder families over HTTP against the in-process service, each beside
// the same query through the store alone (SQLite without HTTP and JSON).
//
//   vantu-bench-seed --data DIR --cards 100000
//   vantu-bench-service --data DIR [--requests 200] [--port P]
//
// With --port the requests go to a vantu-service already serving DIR on that
// port (its resident memory can then be read from /proc); otherwise the
// service runs inside this program.
//
// The write rows create memos and star cards: each is a committed transaction, so
// they show the cost of the synchronous mode (a commit waits for the disk).
//
// The last line is "worst p99 ms: X", the largest service p99 of all read scenarios.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <httplib.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "auth/credentials.h"
#include "store/card_query.h"
#include "store/database.h"
#include "store/marks.h"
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

struct Scenario {
  std::string name;
  std::string path;
  httplib::Params params;
  std::function<std::int64_t()> store;  // the same query through the store; returns its total
};

}  // namespace

int main(int argc, char** argv) {
  std::string dataDir;
  int runs = 200;
  int port = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--data")) dataDir = argv[i + 1];
    if (!std::strcmp(argv[i], "--requests")) runs = std::stoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--port")) port = std::stoi(argv[i + 1]);
  }
  if (dataDir.empty()) {
    std::cerr << "usage: vantu-bench-service --data DIR [--requests N]  (seed DIR with vantu-bench-seed)\n";
    return 2;
  }
  spdlog::set_level(spdlog::level::warn);
  std::unique_ptr<vantu::Service> service;
  if (!port) {
    vantu::ServiceOptions options;
    options.dataDir = dataDir;
    auto started = vantu::Service::start(options);
    if (!started) {
      std::cerr << vantu::describe(started.error()) << "\n";
      return 1;
    }
    service = std::move(*started);
    port = service->port();
  }
  httplib::Client client("127.0.0.1", port);
  client.set_keep_alive(true);
  // Without it a POST's body waits for the delayed ACK of its headers (~40 ms a write).
  client.set_tcp_nodelay(true);
  client.set_read_timeout(120, 0);  // the slowest scenarios take seconds on a busy machine
  auto login = client.Post("/c/api/v2/login", httplib::Params{{"userName", "bench@example.org"},
                                                              {"password", vantu::auth::md5Hex("bench password")}});
  const std::string token = nlohmann::json::parse(login->body)["data"]["token"];
  const httplib::Headers auth{{"Authorization", token}};

  // The store side opens its own connection, as a second process would.
  auto store = vantu::store::Database::create(std::filesystem::path(dataDir) / "library.sqlite3");
  if (!store) return 1;
  auto& db = **store;
  SQLite::Database raw(dataDir + "/library.sqlite3", SQLite::OPEN_READONLY);
  const std::int64_t user = raw.execAndGet("SELECT id FROM users WHERE email = 'bench@example.org'").getInt64();
  const std::int64_t cardCount = raw.execAndGet("SELECT COUNT(*) FROM cards").getInt64();
  const auto tagId = [&](const char* path) {
    SQLite::Statement s(raw, "SELECT id FROM tags WHERE user_id = ? AND path = ?");
    s.bind(1, static_cast<int64_t>(user));
    s.bind(2, path);
    s.executeStep();
    return s.getColumn(0).getInt64();
  };
  const std::int64_t tagA = tagId("data"), tagB = tagId("system");
  // A cursor two thirds down the inbox, for the by-date form.
  SQLite::Statement deep(raw,
                         "SELECT c.id FROM cards c WHERE c.user_id = ?1 AND c.deleted_time IS NULL AND c.archiving = 0 "
                         "AND c.folder_id = (SELECT id FROM folders WHERE user_id = ?1 AND is_inbox = 1) "
                         "ORDER BY c.create_time DESC, c.id DESC LIMIT 1 OFFSET ?2");
  deep.bind(1, static_cast<int64_t>(user));
  deep.bind(2, static_cast<int64_t>(cardCount * 2 / 3 * 40 / 100));
  deep.executeStep();
  const std::int64_t cursorId = deep.getColumn(0).getInt64();
  const int deepPage = static_cast<int>(cardCount * 2 / 3 / 30);

  using vantu::store::CardOrder;
  using vantu::store::CardQuery;
  using vantu::store::CardScope;
  using vantu::store::FullText;
  // The store side of a scenario: a default query changed by `set`.
  const auto cards = [&](const std::function<void(CardQuery&)>& set) {
    CardQuery q;
    set(q);
    return [&db, user, q] { return vantu::store::listCards(db, user, q).value().total; };
  };
  std::vector<Scenario> scenarios = {
      {"inbox by date, first page", "/c/api/v2/search_engine/inbox", {}, cards([&](CardQuery& q) {
         q.scope = CardScope::Inbox;
       })},
      {"inbox by date, cursor 2/3 in",
       "/c/api/v2/search_engine/inbox",
       {{"lastBookmarkId", std::to_string(cursorId)}},
       cards([&](CardQuery& q) {
         q.scope = CardScope::Inbox;
         q.afterCardId = cursorId;
       })},
  };
  struct Order {
    const char* name;
    int type;
    CardOrder order;
  };
  for (const Order& o : {Order{"created", 4, CardOrder::Created}, Order{"updated", 3, CardOrder::Updated},
                         Order{"title", 1, CardOrder::Title}, Order{"address", 2, CardOrder::Url}}) {
    for (const int page : {1, deepPage}) {
      scenarios.push_back({std::string("all by ") + o.name + ", page " + std::to_string(page),
                           "/c/api/v2/search_engine/query",
                           {{"orderType", std::to_string(o.type)}, {"asc", "true"}, {"page", std::to_string(page)}},
                           cards([&](CardQuery& q) {
                             q.order = o.order;
                             q.ascending = true;
                             q.page = page;
                           })});
    }
  }
  struct Word {
    const char* name;
    const char* word;
  };
  for (const Word& w : {Word{"rare", "quokkapedia"}, Word{"common", "garden"}, Word{"near-universal", "data"}}) {
    scenarios.push_back({std::string("full text by date, ") + w.name,
                         "/c/api/search",
                         {{"keyword", w.word}, {"size", "50"}},
                         cards([&](CardQuery& q) {
                           q.fullText = w.word;
                           q.fullTextMode = FullText::Words;
                           q.pageSize = 50;
                         })});
    scenarios.push_back({std::string("full text best match, ") + w.name,
                         "/c/api/card/search",
                         {{"keyword", w.word}, {"pageSize", "30"}},
                         cards([&](CardQuery& q) {
                           q.fullText = w.word;
                           q.fullTextMode = FullText::Words;
                           q.order = CardOrder::Relevance;
                         })});
  }
  scenarios.push_back({"quick search, prefix \"gard\"",
                       "/c/api/bookmark/search",
                       {{"keyword", "gard"}, {"pageSize", "30"}},
                       cards([&](CardQuery& q) {
                         q.fullText = "gard";
                         q.fullTextMode = FullText::Prefix;
                         q.order = CardOrder::Relevance;
                       })});
  scenarios.push_back({"two tags",
                       "/c/api/v2/search_engine/query",
                       {{"tagId", std::to_string(tagA) + "," + std::to_string(tagB)}},
                       cards([&](CardQuery& q) {
                         q.tagIds = std::vector{tagA, tagB};
                       })});
  for (const Word& w : {Word{"rare", "quokkapedia"}, Word{"common", "garden"}}) {
    scenarios.push_back({std::string("smart folder keyword, ") + w.name,
                         "/c/api/search_engine/my/aisearch/preview",
                         {{"keywords", std::string(R"([{"keyword":")") + w.word + R"(","filterType":0}])"}},
                         cards([&](CardQuery& q) {
                           q.keywordConditions = {{w.word, 0}};
                         })});
  }
  scenarios.push_back({"marks by date, first page", "/c/api/norm/mark/list", {}, [&db, user] {
                         return vantu::store::listMarks(db, user, vantu::store::MarkQuery{}).value().total;
                       }});

  std::cout << "cards: " << cardCount << ", requests per row: " << runs << "\n";
  std::printf("%-36s %9s   %-19s %-19s\n", "scenario", "total", "service p50/p99 ms", "store p50/p99 ms");
  double worst = 0;
  for (const auto& s : scenarios) {
    const auto http = measure(runs, [&] {
      auto reply = client.Get(s.path, s.params, auth);
      if (!reply || reply->status != 200 || reply->body.find("\"code\":200") == std::string::npos) {
        throw std::runtime_error("request failed: " + s.path + " " + (reply ? reply->body.substr(0, 200) : ""));
      }
    });
    std::int64_t total = 0;
    const auto floor = measure(runs, [&] { total = s.store(); });
    worst = std::max(worst, http.p99);
    std::printf("%-36s %9lld   %7.2f / %-9.2f %7.2f / %-9.2f\n", s.name.c_str(), static_cast<long long>(total),
                http.p50, http.p99, floor.p50, floor.p99);
    std::fflush(stdout);
  }
  // Writes: one committed transaction each, no store-only counterpart.
  const auto write = [&](const char* name, const std::function<httplib::Params(int)>& params, const char* path) {
    int n = 0;
    const auto http = measure(runs, [&] {
      auto reply = client.Post(path, auth, params(n++));
      if (!reply || reply->status != 200 || reply->body.find("\"code\":200") == std::string::npos) {
        throw std::runtime_error(std::string("request failed: ") + path + " " +
                                 (reply ? reply->body.substr(0, 200) : ""));
      }
    });
    std::printf("%-36s %9s   %7.2f / %-9.2f\n", name, "-", http.p50, http.p99);
    std::fflush(stdout);
  };
  write(
      "write: create a memo",
      [](int n) {
        return httplib::Params{{"type", "2"}, {"content", "bench memo " + std::to_string(n)}};
      },
      "/c/api/v2/search_engine/new");
  write(
      "write: star a card",
      [cursorId](int n) {
        return httplib::Params{{"searchEngines", "[{\"userSearchEngineID\":\"" + std::to_string(cursorId) + "\"}]"},
                               {"starTarget", n % 2 ? "true" : "false"}};
      },
      "/c/api/search_engines/updateToStarTarget");
  std::printf("worst p99 ms: %.2f\n", worst);
  if (service) service->stop();
  return 0;
}
