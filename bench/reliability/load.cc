// Many clients at once: each signs in as its own user and loops over the
// workspace's common requests (a list, a card's detail, a search, a new memo)
// on one kept-alive connection. Prints latency percentiles per request and
// the number of errors and of reconnections.
//
//   vantu-reliability-load --service PATH [--clients 200] [--seconds 60] [--data DIR]
#include <algorithm>
#include <atomic>
#include <cstring>
#include <iostream>
#include <mutex>
#include <vector>

#include "service_process.h"

using namespace vantu::reliability;
using Clock = std::chrono::steady_clock;

int main(int argc, char** argv) {
  std::string program;
  std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "vantu-load";
  int clients = 200, seconds = 60;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--service")) program = argv[i + 1];
    if (!std::strcmp(argv[i], "--clients")) clients = std::stoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--seconds")) seconds = std::stoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--data")) dataDir = argv[i + 1];
  }
  if (program.empty()) {
    std::cerr << "usage: vantu-reliability-load --service PATH [--clients N] [--seconds N] [--data DIR]\n";
    return 2;
  }
  std::filesystem::remove_all(dataDir);
  ServiceProcess service(program, dataDir);
  // A handful of users share the clients, each with a few cards to read.
  constexpr int kUsers = 10;
  std::vector<std::string> tokens;
  std::vector<std::string> cards;
  {
    auto client = service.client();
    for (int u = 0; u < kUsers; ++u) {
      tokens.push_back(signUp(client, dataDir, "load" + std::to_string(u) + "@example.org"));
      auto reply = client.Post("/c/api/v2/search_engine/new", httplib::Headers{{"Authorization", tokens.back()}},
                               httplib::Params{{"type", "2"}, {"content", "garden notes for the load run"}});
      cards.push_back(nlohmann::json::parse(reply->body)["data"].value("userSearchEngineID", ""));
    }
  }
  struct Kind {
    const char* name;
    std::vector<double> ms;
  };
  std::vector<Kind> kinds = {{"list", {}}, {"detail", {}}, {"search", {}}, {"create", {}}};
  std::mutex mutex;
  std::atomic<long> errors = 0, reconnects = 0;  // reconnects: replies that close the connection
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  {
    std::vector<std::jthread> threads;
    for (int c = 0; c < clients; ++c) {
      threads.emplace_back([&, c] {
        auto client = service.client();
        client.set_keep_alive(true);
        client.set_read_timeout(30, 0);
        const httplib::Headers auth{{"Authorization", tokens[c % kUsers]}};
        const std::string& card = cards[c % kUsers];
        std::vector<std::vector<double>> own(kinds.size());
        for (int n = 0; Clock::now() < end; ++n) {
          const auto kind = static_cast<std::size_t>(n % 4);
          const auto start = Clock::now();
          httplib::Result reply =
              kind == 0   ? client.Get("/c/api/v2/search_engine/inbox", auth)
              : kind == 1 ? client.Get("/c/api/v4/bookmark/detail", httplib::Params{{"bookmarkId", card}}, auth)
              : kind == 2 ? client.Get("/c/api/search", httplib::Params{{"keyword", "garden"}}, auth)
                          : client.Post("/c/api/v2/search_engine/new", auth,
                                        httplib::Params{{"type", "2"}, {"content", "memo " + std::to_string(n)}});
          own[kind].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
          if (!reply || reply->status != 200 || reply->body.find("\"code\":200") == std::string::npos) ++errors;
          // The service closing the connection after this reply: the next request reconnects.
          if (reply && reply->get_header_value("Connection") == "close") ++reconnects;
        }
        std::lock_guard lock(mutex);
        for (std::size_t k = 0; k < kinds.size(); ++k)
          kinds[k].ms.insert(kinds[k].ms.end(), own[k].begin(), own[k].end());
      });
    }
  }
  std::printf("%d clients for %d s\n%-8s %9s %9s %9s %9s\n", clients, seconds, "request", "count", "p50 ms", "p99 ms",
              "max ms");
  for (auto& kind : kinds) {
    if (kind.ms.empty()) continue;
    std::sort(kind.ms.begin(), kind.ms.end());
    std::printf("%-8s %9zu %9.1f %9.1f %9.1f\n", kind.name, kind.ms.size(), kind.ms[kind.ms.size() / 2],
                kind.ms[kind.ms.size() * 99 / 100], kind.ms.back());
  }
  std::printf("errors: %ld, reconnections: %ld\n", errors.load(), reconnects.load());
  std::filesystem::remove_all(dataDir);
  return 0;
}
