// Kill -9 cycles: writers create memos as fast as the service takes them, the
// service is killed at a random moment, and after each kill every write it had
// acknowledged must be in the database, which must pass PRAGMA integrity_check.
// (A kill loses the process, not the disk cache: power loss is the synchronous
// mode's concern, measured as write cost in vantu-bench-service.)
//
//   vantu-reliability-durability --service PATH [--cycles 20] [--writers 4] [--data DIR]
#include <atomic>
#include <cstring>
#include <iostream>
#include <mutex>
#include <random>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>

#include "service_process.h"

using namespace vantu::reliability;

int main(int argc, char** argv) {
  std::string program;
  std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "vantu-durability";
  int cycles = 20, writers = 4;
  // Options are read in pairs, so a trailing option with no value is ignored, and std::stoi throws
  // on a count that is not a number.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--service")) program = argv[i + 1];
    if (!std::strcmp(argv[i], "--cycles")) cycles = std::stoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--writers")) writers = std::stoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--data")) dataDir = argv[i + 1];
  }
  if (program.empty()) {
    std::cerr << "usage: vantu-reliability-durability --service PATH [--cycles N] [--writers N] [--data DIR]\n";
    return 2;
  }
  // Only this removal empties the data, so later cycles reopen the same database and each check
  // also covers the memos of earlier cycles.
  std::filesystem::remove_all(dataDir);
  // A fixed seed gives the same sequence of kill delays on every run.
  std::mt19937 random(42);
  std::string token;
  long acknowledgedTotal = 0, lostTotal = 0, integrityFailures = 0;
  for (int cycle = 1; cycle <= cycles; ++cycle) {
    // Filled by the writers under the mutex and read only once the service process is gone.
    std::vector<std::int64_t> acknowledged;
    {
      // The closing brace of this scope comes before the database is opened. The jthreads are
      // declared after the service, so they are joined first, and kill9 has already set the
      // process id to -1, so the service's destructor sends no further signal.
      ServiceProcess service(program, dataDir);
      // Signing up happens once, on the first cycle; every restarted service is then sent the same
      // token.
      if (token.empty()) {
        auto client = service.client();
        token = signUp(client, dataDir, "durable@example.org");
      }
      std::mutex mutex;
      std::atomic<bool> running = true;
      std::vector<std::jthread> threads;
      for (int w = 0; w < writers; ++w) {
        threads.emplace_back([&, w] {
          auto client = service.client();
          client.set_keep_alive(true);
          for (int n = 0; running; ++n) {
            // Cycle, writer and counter make each memo's content distinct.
            auto reply = client.Post("/c/api/v2/search_engine/new", httplib::Headers{{"Authorization", token}},
                                     httplib::Params{{"type", "2"},
                                                     {"content", "memo " + std::to_string(cycle) + "-" +
                                                                     std::to_string(w) + "-" + std::to_string(n)}});
            // Once the process is killed, every request fails, which ends each writer's loop even
            // before running is cleared.
            if (!reply) break;  // killed
            const auto body = nlohmann::json::parse(reply->body, nullptr, false);
            // A body that does not parse becomes a discarded value, which is not an object, so
            // only a reply with code 200 counts as acknowledged.
            if (body.is_object() && body.value("code", 0) == 200) {
              std::lock_guard lock(mutex);
              acknowledged.push_back(std::stoll(body["data"].value("userSearchEngineID", "0")));
            }
          }
        });
      }
      // The service is killed after a uniform 200 to 1500 ms of writing.
      pause(std::uniform_int_distribution(200, 1500)(random));
      service.kill9();
      running = false;
    }
    // Opened read-only, and only after the kill, so no service connection can touch the file
    // during the check.
    SQLite::Database db((dataDir / "library.sqlite3").string(), SQLite::OPEN_READONLY);
    const std::string integrity = db.execAndGet("PRAGMA integrity_check").getString();
    SQLite::Statement find(db, "SELECT 1 FROM cards WHERE id = ?");
    long lost = 0;
    for (const auto id : acknowledged) {
      // The one prepared statement is reused, so it is reset before each new ID is bound.
      find.reset();
      find.bind(1, static_cast<int64_t>(id));
      if (!find.executeStep()) ++lost;
    }
    acknowledgedTotal += static_cast<long>(acknowledged.size());
    lostTotal += lost;
    // integrity_check returns the single row "ok" for a sound database; execAndGet takes the first
    // row of any other answer.
    integrityFailures += integrity != "ok";
    std::printf("cycle %3d: %6zu acknowledged, %ld lost, integrity %s\n", cycle, acknowledged.size(), lost,
                integrity.c_str());
    std::fflush(stdout);
  }
  std::printf("cycles: %d, acknowledged writes: %ld, lost: %ld, integrity failures: %ld\n", cycles, acknowledgedTotal,
              lostTotal, integrityFailures);
  std::filesystem::remove_all(dataDir);
  // Any lost write or failed check in any cycle makes the exit status 1.
  return lostTotal == 0 && integrityFailures == 0 ? 0 : 1;
}
