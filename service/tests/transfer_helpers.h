// Helpers for the import and export tests: multipart uploads, raw (binary)
// replies, waiting for an import, and the library's shape as folder paths.
#pragma once

#include <chrono>
#include <map>
#include <set>
#include <thread>

#include <httplib.h>

#include "tests/harness.h"

namespace vantu::testing {

struct RawReply {
  int status = 0;
  std::string contentType;
  std::string body;
};

class TransferTest : public ServiceTest {
 protected:
  Reply upload(const std::string& file, const std::string& token, const std::string& field = "uploadFile") {
    httplib::Client client("127.0.0.1", service_->port());
    // The client sends a storage address as a plain field, a file with its name.
    httplib::MultipartFormDataItems items = {
        field == "url" ? httplib::MultipartFormData{field, file, "", ""}
                       : httplib::MultipartFormData{field, file, "bookmarks.html", "text/html"}};
    auto result = client.Post("/c/api/v2/bookmark/import", {{"Authorization", token}}, items);
    Reply reply;
    if (result) {
      reply.status = result->status;
      reply.body = json::parse(result->body, nullptr, false);
    }
    return reply;
  }

  RawReply postRaw(const std::string& path, const Fields& form, const std::string& token) {
    httplib::Client client("127.0.0.1", service_->port());
    httplib::Params params(form.begin(), form.end());
    auto result = client.Post("/c/api" + path, {{"Authorization", token}}, params);
    if (!result) return {};
    return {result->status, result->get_header_value("Content-Type"), result->body};
  }

  // Imports the file (or the storage address, with `field` "url") and waits for the task;
  // returns its last progress record.
  json importFile(const std::string& file, const std::string& token, const std::string& field = "uploadFile") {
    auto started = upload(file, token, field);
    EXPECT_EQ(started.code(), 200) << started.body;
    const std::string taskId = started.data().value("taskId", "");
    for (int i = 0; i < 400; ++i) {
      auto progress = get("/importTask/progress", {{"taskId", taskId}}, token);
      EXPECT_EQ(progress.code(), 200) << progress.body;
      if (progress.data().value("over", true)) return progress.data();
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ADD_FAILURE() << "import did not finish";
    return {};
  }

  // Folder path ("A/B"; "" for the inbox) → the addresses of its cards.
  std::map<std::string, std::set<std::string>> shape(const std::string& token) {
    std::map<std::string, std::set<std::string>> out;
    const json folders = get("/v2/group/my", {}, token).data();
    std::map<std::string, json> byId;
    for (const auto& folder : folders) byId[folder["groupId"].get<std::string>()] = folder;
    bool inbox = true;
    for (const auto& folder : folders) {
      std::string path;
      if (!inbox) {
        for (json f = folder;;) {
          path = f["groupName"].get<std::string>() + (path.empty() ? "" : "/" + path);
          if (f["parentGroupId"].is_null()) break;
          f = byId[f["parentGroupId"].get<std::string>()];
        }
      }
      inbox = false;
      auto& urls = out[path];
      const auto cards = get("/group/search_engine/all", {{"groupId", folder["groupId"]}}, token);
      for (const auto& card : cards.data()) {
        urls.insert(card["targetURL"].get<std::string>());
      }
    }
    return out;
  }
};

}  // namespace vantu::testing
