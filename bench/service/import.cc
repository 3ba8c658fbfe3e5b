// Import benchmark: a browser bookmark file of N links in nested folders, with tags, uploaded
// and read into a fresh library over HTTP against the in-process service, timed from the
// upload until the task reports it is over (the metadata step; the pages are fetched after).
//
//   vantu-bench-import [--links 1000,10000] [--runs 3]
//
// One line per size: p50 and the slowest of the runs, and links per second; the time should
// grow linearly with the number of links.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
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

// Ten top folders of ten subfolders; every link has two of twenty tags. Addresses are loopback
// ones nobody listens on, so the page work that follows fails fast instead of reaching out.
std::string bookmarkFile(int links) {
  std::string file = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n";
  int written = 0;
  for (int top = 0; top < 10 && written < links; ++top) {
    file += "<DT><H3>Folder " + std::to_string(top) + "</H3>\n<DL><p>\n";
    for (int sub = 0; sub < 10 && written < links; ++sub) {
      file += "<DT><H3>Topic " + std::to_string(sub) + "</H3>\n<DL><p>\n";
      const int here = (links + 99) / 100;
      for (int i = 0; i < here && written < links; ++i, ++written) {
        file += "<DT><A HREF=\"http://127.0.0.1:9/page/" + std::to_string(written) +
                "\" ADD_DATE=\"1600000000\" TAGS=\"tag" + std::to_string(written % 20) + ",tag" +
                std::to_string((written + 7) % 20) + "\">Page " + std::to_string(written) +
                " about something worth reading</A>\n";
      }
      file += "</DL><p>\n";
    }
    file += "</DL><p>\n";
  }
  return file + "</DL><p>\n";
}

// Milliseconds from the upload until the task is over, or a negative number when it failed.
double importOnce(int links) {
  const auto data = std::filesystem::temp_directory_path() / ("vantu-bench-import-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  vantu::ServiceOptions options;
  options.dataDir = data;
  options.passwordCost = vantu::PasswordCost::Minimum;
  auto service = vantu::Service::start(options);
  if (!service) {
    std::cerr << "service: " << vantu::describe(service.error()) << "\n";
    return -1;
  }
  const auto token = (*service)->ownerSession("bench@example.org", "Bench");
  httplib::Client client("127.0.0.1", (*service)->port());
  const httplib::Headers auth = {{"Authorization", *token}};
  const std::string file = bookmarkFile(links);

  const auto started = Clock::now();
  auto reply = client.Post("/c/api/v2/bookmark/import", auth,
                           httplib::MultipartFormDataItems{{"uploadFile", file, "bookmarks.html", "text/html"}});
  double elapsed = -1;
  const auto body = reply ? nlohmann::json::parse(reply->body, nullptr, false) : nlohmann::json();
  if (!body.is_object() || body["code"] != 200) {
    std::cerr << "the import was refused: " << (reply ? reply->body.substr(0, 200) : "no reply") << "\n";
  } else {
    const std::string progress = "/c/api/importTask/progress?taskId=" + body["data"]["taskId"].get<std::string>();
    for (;;) {
      auto read = client.Get(progress, auth);
      const auto task = read ? nlohmann::json::parse(read->body, nullptr, false) : nlohmann::json();
      if (task.is_object() && task["data"].is_object() && task["data"]["over"] == true) {
        if (task["data"]["result"] == "success" && task["data"]["imported"] == links) {
          elapsed = ms(Clock::now() - started);
        } else {
          std::cerr << "the import ended with " << task.dump() << "\n";
        }
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  (*service)->stop();
  service->reset();
  std::filesystem::remove_all(data);
  return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes = {1000, 10000};
  int runs = 3;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--links") == 0) {
      sizes.clear();
      std::stringstream list(argv[i + 1]);
      for (std::string item; std::getline(list, item, ',');) sizes.push_back(std::max(1, std::stoi(item)));
    }
  }
  spdlog::set_level(spdlog::level::warn);
  for (const int links : sizes) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
      const double elapsed = importOnce(links);
      if (elapsed < 0) return 1;
      times.push_back(elapsed);
    }
    std::ranges::sort(times);
    const double median = times[times.size() / 2];
    std::printf("import of %d links in 100 folders: p50 %.1f ms, slowest %.1f ms, %.0f links/s (%d runs)\n", links,
                median, times.back(), links / (median / 1000.0), runs);
  }
  return 0;
}
