// Resident memory of the service under large inputs: bookmark files of several
// shapes (each up to 10 MiB), deeply nested JSON in a parameter, refused large
// bodies, and the same import many times in a row. Links point at a closed
// loopback port, which the service does not fetch from. Prints, per input, the
// service's peak over its idle memory and what it keeps once the work is done.
//
//   vantu-reliability-memory --service PATH [--repeat 50] [--data DIR]
#include <cstring>
#include <functional>
#include <iostream>
#include <vector>

#include "service_process.h"

using namespace vantu::reliability;

namespace {

// 10 << 20 is 10,485,760 bytes.
constexpr std::size_t kFileBytes = 10 << 20;

// Repeats `item(n)` until the file would pass 10 MiB.
std::string fileOf(const std::string& head, const std::function<std::string(int)>& item, const std::string& tail = "") {
  // Items are appended from n = 0 and stop before the first one that, with the tail, would pass
  // kFileBytes, so the result stays within 10 MiB unless head and tail alone exceed it.
  std::string file = head;
  for (int n = 0;; ++n) {
    std::string next = item(n);
    if (file.size() + next.size() + tail.size() > kFileBytes) break;
    file += next;
  }
  return file + tail;
}

// The name labels the printed row; the file is the upload body.
struct Shape {
  std::string name;
  std::string file;
};

// All shapes are built again on each call, which is close to 90 MiB held by the measuring program.
std::vector<Shape> shapes() {
  const std::string head = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n";
  // "deep folders" repeats a 22-byte folder opening that is never closed, so about 10,485,760 / 22
  // ≈ 476,000 nested levels precede its one link; "one long title" is a single anchor whose text
  // is kFileBytes − 64 x's; "JSON nested without end" is 10 MiB of '[' with no closing bracket.
  return {
      {"bare links", fileOf("", [](int n) { return "<a href=" + std::to_string(n % 10) + ">\n"; })},
      {"web links in folders", fileOf(head,
                                      [](int n) {
                                        // A folder opens at each n divisible by 1000 and closes at
                                        // n % 1000 == 999, so a list cut short by the size limit
                                        // leaves its last folder open; hosts repeat every 97
                                        // links.
                                        return (n % 1000 == 0
                                                    ? "<DT><H3>Folder " + std::to_string(n / 1000) + "</H3><DL><p>\n"
                                                    : std::string()) +
                                               "<DT><A HREF=\"http://127.0.0.1:9/site" + std::to_string(n % 97) +
                                               "/page/" + std::to_string(n) + "\" ADD_DATE=\"1600000000\">Page " +
                                               std::to_string(n) + "</A>\n" + (n % 1000 == 999 ? "</DL><p>\n" : "");
                                      })},
      {"deep folders", fileOf(
                           head, [](int n) { return "<DT><H3>f" + std::to_string(n % 10) + "</H3><DL><p>"; },
                           "<DT><A HREF=\"http://127.0.0.1:9/deep\">Deep</A>")},
      {"one long title", "<a href=\"http://127.0.0.1:9/long\">" + std::string(kFileBytes - 64, 'x') + "</a>"},
      {"many tags", fileOf(head,
                           [](int n) {
                             // Each link carries the same 20 tags, tag0 through tag19, joined by
                             // commas.
                             std::string tags;
                             for (int t = 0; t < 20; ++t)
                               tags += (t ? "," : "") + std::string("tag") + std::to_string(t);
                             return "<DT><A HREF=\"http://127.0.0.1:9/tags/" + std::to_string(n) + "\" TAGS=\"" + tags +
                                    "\">T</A>\n";
                           })},
      {"a JSON list", fileOf(
                          "[",
                          [](int n) {
                            // A comma goes before each element except the first, so the list
                            // between the "[" head and the "]" tail stays valid JSON.
                            return std::string(n ? "," : "") + "{\"url\":\"http://127.0.0.1:9/json/" +
                                   std::to_string(n) + "\",\"title\":\"Page " + std::to_string(n) +
                                   "\",\"tags\":[\"a\",\"b\"],\"folder\":\"F" + std::to_string(n / 1000) + "\"}\n";
                          },
                          "]")},
      {"JSON nested without end", std::string(kFileBytes, '[')},
      {"a CSV list", fileOf("url,title,tags,folder\n",
                            [](int n) {
                              // The title and the tag list contain commas, so both are quoted; the
                              // folder name changes every 1000 rows.
                              return "http://127.0.0.1:9/csv/" + std::to_string(n) + ",\"Page, " + std::to_string(n) +
                                     "\",\"a,b\",F" + std::to_string(n / 1000) + "\n";
                            })},
      {"one card of highlights", fileOf("# Card\n\n<http://127.0.0.1:9/marked>\n\n",
                                        [](int n) { return "> passage " + std::to_string(n) + "\n\nnote\n\n"; })},
  };
}

// Both figures are in MiB above the idle resident memory.
struct Figures {
  double peak = 0, after = 0;
};

// Peak during `work`, and resident memory 3 s after it.
Figures measure(ServiceProcess& service, double idle, const std::function<void()>& work) {
  // Writing 5 to clear_refs resets VmHWM to the current resident size, so the peak read after the
  // work covers only that work.
  service.resetPeak();
  work();
  const double peak = service.peakMiB();
  pause(3000);
  // Either figure can be negative if the service ends up below its idle size.
  return {peak - idle, service.residentMiB() - idle};
}

bool importAndWait(httplib::Client& client, const std::string& token, const std::string& file) {
  const httplib::Headers auth{{"Authorization", token}};
  // Every shape goes up as the same text/html file named bookmarks.html; the service has to tell
  // the format from the content.
  httplib::MultipartFormDataItems items{{"uploadFile", file, "bookmarks.html", "text/html"}};
  auto started = client.Post("/c/api/v2/bookmark/import", auth, items);
  if (!started) return false;
  const auto body = nlohmann::json::parse(started->body, nullptr, false);
  // An answer other than code 200 is shown cut to 120 bytes, and no progress is polled.
  if (!body.is_object() || body.value("code", 0) != 200) {
    std::printf("    import refused: %s\n", started->body.substr(0, 120).c_str());
    return false;
  }
  const std::string taskId = body["data"].value("taskId", "");
  // At most 6000 polls 100 ms apart, about ten minutes, before the import is given up as
  // unfinished.
  for (int i = 0; i < 6000; ++i) {
    auto progress = client.Get("/c/api/importTask/progress", httplib::Params{{"taskId", taskId}}, auth);
    // Only data.over being true ends the wait; a missing answer just leads to the next poll.
    if (progress && nlohmann::json::parse(progress->body, nullptr, false)["data"].value("over", false)) return true;
    pause(100);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::string program;
  std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "vantu-memory";
  int repeat = 50;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--service")) program = argv[i + 1];
    if (!std::strcmp(argv[i], "--repeat")) repeat = std::stoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--data")) dataDir = argv[i + 1];
  }
  if (program.empty()) {
    std::cerr << "usage: vantu-reliability-memory --service PATH [--repeat N] [--data DIR]\n";
    return 2;
  }
  std::filesystem::remove_all(dataDir);
  ServiceProcess service(program, dataDir);
  auto client = service.client();
  const std::string token = signUp(client, dataDir, "memory@example.org");
  const httplib::Headers auth{{"Authorization", token}};
  // Twenty list requests come before the idle reading, so the baseline is taken from a service
  // that has already served requests.
  for (int i = 0; i < 20; ++i) client.Get("/c/api/v2/search_engine/inbox", auth);
  pause(1000);
  // Every later figure is measured against this one reading.
  const double idle = service.residentMiB();
  std::printf("idle: %.1f MiB\n%-34s %14s %14s\n", idle, "input", "peak over idle", "kept after");
  const auto row = [](const std::string& name, const Figures& f) {
    std::printf("%-34s %10.1f MiB %10.1f MiB\n", name.c_str(), f.peak, f.after);
    std::fflush(stdout);
  };

  for (const auto& shape : shapes()) {
    bool done = false;
    // The upload and the polling both run inside measure, so the peak spans the whole import until
    // it reports over.
    row("bookmarks: " + shape.name, measure(service, idle, [&] { done = importAndWait(client, token, shape.file); }));
    if (!done) std::printf("    (the import did not finish)\n");
  }

  // A parameter of nested arrays just under the 1 MiB a JSON parameter may have.
  const std::string deep = std::string((1 << 19) - 8, '[') + std::string((1 << 19) - 8, ']');
  // (1 << 19) − 8 = 524,280 brackets each way makes 1,048,560 bytes, 16 under 1 MiB; the reply is
  // not checked.
  row("deep JSON parameter (1 MiB)", measure(service, idle, [&] {
        client.Post("/c/api/search_engines/updateToStarTarget", auth,
                    httplib::Params{{"searchEngines", deep}, {"starTarget", "true"}});
      }));
  // Bodies past the limits: a 9 MiB form and a 12 MiB bookmark file.
  row("refused form body (9 MiB)", measure(service, idle, [&] {
        // 9 << 20 = 9,437,184 bytes; only the service's memory is measured, not its answer.
        client.Post("/c/api/v2/search_engine/new", auth, std::string(9 << 20, 'a'),
                    "application/x-www-form-urlencoded");
      }));
  row("refused upload (12 MiB)", measure(service, idle, [&] {
        // 12 << 20 = 12,582,912 bytes, sent as the uploadFile part.
        httplib::MultipartFormDataItems items{{"uploadFile", std::string(12 << 20, 'a'), "b.html", "text/html"}};
        client.Post("/c/api/v2/bookmark/import", auth, items);
      }));

  // The first shape is the bare links; shapes() builds the whole list again just to take it.
  const std::string bare = shapes().front().file;
  for (int i = 1; i <= repeat; ++i) {
    importAndWait(client, token, bare);
    // Memory is reported every tenth import and after the last, each after a 1 s pause.
    if (i % 10 == 0 || i == repeat) {
      pause(1000);
      std::printf("after %2d imports of the bare links: %.1f MiB over idle\n", i, service.residentMiB() - idle);
      std::fflush(stdout);
    }
  }
  std::filesystem::remove_all(dataDir);
  return 0;
}
