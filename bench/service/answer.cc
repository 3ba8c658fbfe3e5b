// Answer benchmark: time to the first streamed character and to the whole local answer of
// a question about a 20 000-word article, and the time the local insight (summary, questions,
// suggested highlights) of the same article takes from the request to its result, over HTTP
// against the in-process service.
//
//   vantu-bench-answer [--runs 30] [--words 20000]
//
// Each run asks afresh (the service keeps nothing between questions: it reads the card,
// splits its sentences and ranks them every time); each insight run generates it again.
// The last line is the summary.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <httplib.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "vantu/service.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double percentile(std::vector<double> values, double p) {
  std::ranges::sort(values);
  return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

// Paragraphs of filler sentences over a 3 000-word vocabulary, with a few sentences about the
// question's subject spread through them.
std::string article(int words) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> word(0, 2999), length(8, 20);
  std::string html;
  int written = 0, sentence = 0;
  while (written < words) {
    html += "<p>";
    for (int s = 0; s < 6 && written < words; ++s, ++sentence) {
      if (sentence % 97 == 50) {
        html += "A glacier leaves a moraine where its ice melts and drops the rock it carried. ";
        written += 15;
        continue;
      }
      const int n = length(random);
      for (int i = 0; i < n; ++i) html += (i == 0 ? "Word" : " word") + std::to_string(word(random));
      html += ". ";
      written += n;
    }
    html += "</p>";
  }
  return html;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 30, words = 20000;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--words") == 0) words = std::max(100, std::atoi(argv[i + 1]));
  }
  spdlog::set_level(spdlog::level::warn);
  const auto data = std::filesystem::temp_directory_path() / ("vantu-bench-answer-" + std::to_string(::getpid()));
  vantu::ServiceOptions options;
  options.dataDir = data;
  options.passwordCost = vantu::PasswordCost::Minimum;
  auto service = vantu::Service::start(options);
  if (!service) {
    std::cerr << "service: " << vantu::describe(service.error()) << "\n";
    return 1;
  }
  const auto token = (*service)->ownerSession("bench@example.org", "Bench");
  httplib::Client client("127.0.0.1", (*service)->port());
  const httplib::Headers auth = {{"Authorization", *token}};
  auto created = client.Post("/c/api/v2/search_engine/new", auth,
                             httplib::Params{{"type", "0"},
                                             {"targetURL", "https://example.org/long"},
                                             {"title", "Long article"},
                                             {"content", article(words)}});
  if (!created || created->status != 200) {
    std::cerr << "the article could not be saved\n";
    return 1;
  }
  const auto card = nlohmann::json::parse(created->body)["data"]["userSearchEngineID"].get<std::string>();

  std::vector<double> first, full;
  std::size_t answerChars = 0;
  for (int run = 0; run < runs; ++run) {
    httplib::Request req;
    req.method = "POST";
    req.path = "/c/api/ai/ask";
    req.headers = auth;
    req.set_header("Content-Type", "application/x-www-form-urlencoded");
    req.body = "collectId=" + card + "&question=How%20does%20a%20glacier%20leave%20a%20moraine%3F";
    std::string body;
    Clock::time_point firstAt{};
    const auto started = Clock::now();
    req.content_receiver = [&](const char* bytes, std::size_t length, std::uint64_t, std::uint64_t) {
      if (firstAt == Clock::time_point{} && std::string_view(bytes, length).find("\"content\"") != std::string::npos) {
        firstAt = Clock::now();
      }
      body.append(bytes, length);
      return true;
    };
    httplib::Response res;
    httplib::Error error = httplib::Error::Success;
    if (!client.send(req, res, error) || body.find("data: [DONE]") == std::string::npos) {
      std::cerr << "run " << run << " got no whole answer: " << body.substr(0, 200) << "\n";
      return 1;
    }
    full.push_back(ms(Clock::now() - started));
    first.push_back(ms(firstAt - started));
    answerChars = body.size();
  }
  // Insight: asked for, then read every millisecond until the result is there, as the panel
  // polls it (every 3 s there; finer here so the figure is the work, not the poll).
  std::vector<double> insight;
  const std::string insightPath = "/c/api/card/insight/" + card;
  for (int run = 0; run < std::max(1, runs / 3); ++run) {
    const auto started = Clock::now();
    auto asked = client.Post("/c/api/card/insight/generate/" + card, auth, httplib::Params{});
    if (!asked || nlohmann::json::parse(asked->body)["code"] != 200) {
      std::cerr << "insight run " << run << " was refused\n";
      return 1;
    }
    for (;;) {
      auto read = client.Get(insightPath, auth);
      const auto reply = read ? nlohmann::json::parse(read->body, nullptr, false) : nlohmann::json();
      const auto& data = reply.is_object() ? reply["data"] : reply;
      if (data.is_object() && data["status"] == 3 && data["summaryResult"] != 0 && data["aiMarkResult"] != 0) {
        if (data["summaryResult"].get<int>() < 0) {
          std::cerr << "insight run " << run << " failed\n";
          return 1;
        }
        break;
      }
      if (ms(Clock::now() - started) > 60000) {
        std::cerr << "insight run " << run << " took over a minute\n";
        return 1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    insight.push_back(ms(Clock::now() - started));
  }
  (*service)->stop();
  service->reset();
  std::filesystem::remove_all(data);
  std::printf(
      "answer of %d words, %d runs, %zu bytes of stream: first character p50 %.2f ms p99 %.2f ms, "
      "whole answer p50 %.2f ms p99 %.2f ms; insight (%zu runs) p50 %.2f ms p99 %.2f ms\n",
      words, runs, answerChars, percentile(first, 0.5), percentile(first, 0.99), percentile(full, 0.5),
      percentile(full, 0.99), insight.size(), percentile(insight, 0.5), percentile(insight, 0.99));
  return 0;
}
