// Sign-in under probing: how long the service takes to answer an unknown
// account, a wrong password and the right one (the first two must not tell
// apart), what many sign-ins at once cost in memory, and when repeated failures
// for one address are refused.
//
//   vantu-reliability-sign-in --service PATH [--samples 30] [--data DIR]
#include <algorithm>
#include <cstring>
#include <iostream>
#include <latch>
#include <vector>

#include "service_process.h"

using namespace vantu::reliability;
using Clock = std::chrono::steady_clock;

namespace {

struct Timing {
  double p50 = 0, p90 = 0, mean = 0;
};

// The vector is taken by value, so sorting leaves the caller's samples in their order. It needs at
// least one sample: with 30, p50 is element 15 and p90 element 27.
Timing summarise(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (double m : ms) sum += m;
  return {ms[ms.size() / 2], ms[ms.size() * 9 / 10], sum / static_cast<double>(ms.size())};
}

struct Answer {
  double ms = 0;
  int code = 0;
  std::string message;
};

// The password is sent as its MD5 hex, the same form signUp sets, and the time covers the whole
// round trip on the caller's connection.
Answer signIn(httplib::Client& client, const std::string& user, const std::string& password) {
  const auto start = Clock::now();
  auto reply =
      client.Post("/c/api/v2/login", httplib::Params{{"userName", user}, {"password", vantu::auth::md5Hex(password)}});
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  // With no reply, code 0 and "no answer" stand for the result.
  if (!reply) return {ms, 0, "no answer"};
  const auto body = nlohmann::json::parse(reply->body, nullptr, false);
  return {ms, body.value("code", 0), body.value("message", "")};
}

}  // namespace

int main(int argc, char** argv) {
  std::string program;
  std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "vantu-sign-in";
  int samples = 30;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--service")) program = argv[i + 1];
    if (!std::strcmp(argv[i], "--samples")) samples = std::stoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--data")) dataDir = argv[i + 1];
  }
  if (program.empty()) {
    std::cerr << "usage: vantu-reliability-sign-in --service PATH [--samples N] [--data DIR]\n";
    return 2;
  }
  std::filesystem::remove_all(dataDir);
  ServiceProcess service(program, dataDir);
  auto client = service.client();
  client.set_keep_alive(true);
  // Wrong passwords rotate over several accounts so that no address reaches its failure limit.
  constexpr int kAccounts = 8;
  // Each account gets the right password as its first password.
  for (int a = 0; a < kAccounts; ++a) {
    signUp(client, dataDir, "user" + std::to_string(a) + "@example.org", "the right password");
  }
  std::vector<double> unknown, wrong, right;
  for (int i = 0; i < samples; ++i) {
    const std::string account = "user" + std::to_string(i % kAccounts) + "@example.org";
    // Each unknown account has a fresh name, so no unknown address is tried twice.
    unknown.push_back(signIn(client, "nobody" + std::to_string(i) + "@example.org", "the right password").ms);
    // With 30 samples over 8 accounts, each account takes three or four wrong passwords, each
    // followed by the right one.
    wrong.push_back(signIn(client, account, "a wrong password").ms);
    right.push_back(signIn(client, account, "the right password").ms);
  }
  std::printf("%-18s %9s %9s %9s\n", "sign-in (ms)", "p50", "p90", "mean");
  for (const auto& [name, ms] :
       {std::pair{"unknown account", unknown}, {"wrong password", wrong}, {"right password", right}}) {
    const auto t = summarise(ms);
    std::printf("%-18s %9.2f %9.2f %9.2f\n", name, t.p50, t.p90, t.mean);
  }
  // A ratio near 1 means the unknown account and the wrong password take about equally long at the
  // median.
  std::printf("unknown / wrong (p50): %.2f\n", summarise(unknown).p50 / summarise(wrong).p50);

  // Sixteen sign-ins at once: the Argon2 memory they hold together.
  constexpr int kAtOnce = 16;
  const double before = service.residentMiB();
  // Reset after the before reading, so the peak covers only the burst.
  service.resetPeak();
  // Each thread builds its own client before waiting, so all sixteen requests leave once every
  // thread is ready.
  std::latch start(kAtOnce);
  std::vector<Answer> answers(kAtOnce);
  {
    // Leaving this scope joins the threads, so every answer is filled in before it is read.
    std::vector<std::jthread> threads;
    for (int i = 0; i < kAtOnce; ++i) {
      threads.emplace_back([&, i] {
        auto own = service.client();
        start.arrive_and_wait();
        // i % 8 sends two of the sixteen sign-ins to each account.
        answers[i] = signIn(own, "user" + std::to_string(i % kAccounts) + "@example.org", "the right password");
      });
    }
  }
  double slowest = 0;
  int signedIn = 0;
  for (const auto& a : answers) {
    slowest = std::max(slowest, a.ms);
    signedIn += a.code == 200;
  }
  std::printf("%d at once: peak %.1f MiB over the %.1f MiB before, %d signed in, slowest %.0f ms\n", kAtOnce,
              service.peakMiB() - before, before, signedIn, slowest);

  // Failures for one address until the service refuses them.
  int refusedAt = 0;
  // Up to 30 wrong attempts on user0; the loop stops at the first message containing "Too many"
  // and records that attempt's number.
  for (int i = 1; i <= 30 && !refusedAt; ++i) {
    const auto a = signIn(client, "user0@example.org", "still wrong");
    if (a.message.find("Too many") != std::string::npos) refusedAt = i;
  }
  // The right password is tried after the failures, so the printed code shows whether the refusal
  // holds for it too.
  const auto locked = signIn(client, "user0@example.org", "the right password");
  if (refusedAt) {
    std::printf("failures for one address: refused from attempt %d on; the right password then: code %d\n", refusedAt,
                locked.code);
  } else {
    std::printf("failures for one address: 30 failures, none refused\n");
  }
  std::filesystem::remove_all(dataDir);
  return 0;
}
