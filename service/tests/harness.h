// Test vocabulary: a real service on an ephemeral port over a fresh data
// directory, real HTTP requests, and helpers for signing users in.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "vantu/service.h"

namespace vantu::testing {

using nlohmann::json;
using Fields = std::multimap<std::string, std::string>;

struct Reply {
  int status = 0;
  json body;
  [[nodiscard]] int code() const { return body.value("code", 0); }
  [[nodiscard]] const json& data() const { return body["data"]; }
};

class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Options beyond the defaults, for suites that need them.
  virtual void configure(ServiceOptions&) {}
  // Stops the service and starts it again over the same data directory.
  void restartService();

  [[nodiscard]] Reply get(const std::string& path, const Fields& query = {}, const std::string& token = "");
  [[nodiscard]] Reply post(const std::string& path, const Fields& form = {}, const std::string& token = "");

  // Signs up through the code sign-in and returns the session token.
  [[nodiscard]] std::string signIn(const std::string& email);
  // The newest code written to the outbox for this address.
  [[nodiscard]] std::string lastCode(const std::string& address) const;
  // Creates a card and returns its id.
  [[nodiscard]] std::string addCard(const std::string& token, const Fields& fields);
  // Marks the first character of a card's first paragraph, with this text and note; the reply.
  Reply addMark(const std::string& token, const std::string& cardId, const std::string& text,
                const std::string& note = "");

  std::filesystem::path dataDir_;
  std::unique_ptr<Service> service_;
  std::string token_;  // a signed-in user most tests work as
};

// JSON text of [{userSearchEngineID}] for batch endpoints.
[[nodiscard]] std::string cardRefs(std::initializer_list<std::string> ids);
[[nodiscard]] std::string md5(const std::string& text);

}  // namespace vantu::testing
