// Questions about a card or a passage: the answer streams as completion chunks that
// quote the text's own sentences, or, with the user's own OpenAI-compatible endpoint,
// relays that endpoint's streamed answer to the question and the matching passages.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include <httplib.h>

#include "tests/harness.h"
#include "tests/loopback_server.h"

namespace vantu::testing {
namespace {

// Three paragraphs under two headings: the expected answers number paragraphs by <p> only, so the
// Dams paragraph is ¶ 3, and they split sentences at each full stop.
const std::string kArticle =
    "<h2>Rivers</h2>"
    "<p>Rivers shape the land they cross. A river carries sediment from the mountains to the sea.</p>"
    "<p>The sediment builds deltas where the river slows. Deltas are rich farmland.</p>"
    "<h2>Dams</h2>"
    "<p>Dams hold back sediment today. Without sediment the delta shrinks and the sea advances.</p>";

// One server-sent event; name stays empty unless an "event:" line precedes the data line.
struct Event {
  std::string name;  // empty: a plain message
  std::string data;
};

// text and models come only from unnamed events other than [DONE]; events keeps every event,
// including errors and the terminator.
struct Streamed {
  std::vector<Event> events;
  std::string text;              // every chunk's content joined
  std::set<std::string> models;  // the chunks' models
};

class AskTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // Each test starts with this one card holding kArticle, owned by token_.
    card_ = addCard(token_, {{"targetURL", "https://example.org/rivers"}, {"title", "Rivers"}, {"content", kArticle}});
  }

  // The token goes into Authorization as is, with no prefix; an empty token sends no header, which
  // the "no session" case relies on.
  httplib::Result askRaw(const httplib::Params& form, const std::string& token) {
    httplib::Client client("127.0.0.1", service_->port());
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", token);
    return client.Post("/c/api/ai/ask", headers, form);
  }

  Streamed ask(const httplib::Params& form) {
    auto res = askRaw(form, token_);
    Streamed out;
    EXPECT_TRUE(res);
    if (!res) return out;
    EXPECT_EQ(res->status, 200);
    EXPECT_TRUE(res->get_header_value("Content-Type").starts_with("text/event-stream")) << res->body;
    std::size_t at = 0;
    // Events end at a blank line: "event: error\ndata: {...}\n\n" gives name "error" and data
    // "{...}"; 7 and 6 are the lengths of "event: " and "data: ".
    for (std::size_t end; (end = res->body.find("\n\n", at)) != std::string::npos; at = end + 2) {
      Event event;
      std::string_view lines(res->body.data() + at, end - at);
      if (lines.starts_with("event: ")) {
        const auto eol = lines.find('\n');
        event.name = lines.substr(7, eol - 7);
        lines.remove_prefix(eol + 1);
      }
      EXPECT_TRUE(lines.starts_with("data: ")) << lines;
      event.data = lines.substr(6);
      out.events.push_back(event);
      // Named events and [DONE] carry no chunk; every other event must parse as a completion chunk
      // with choices[0].delta.content.
      if (!event.name.empty() || event.data == "[DONE]") continue;
      const auto chunk = json::parse(event.data);
      out.models.insert(chunk["model"].get<std::string>());
      out.text += chunk["choices"][0]["delta"]["content"].get<std::string>();
    }
    // at reaches the body's end only when the body closed exactly on "\n\n".
    EXPECT_EQ(at, res->body.size()) << "a partial event at the end";
    return out;
  }

  // Refusals come back as a JSON envelope, not a stream, so this reads the code from the body.
  json envelopeOf(const httplib::Params& form, const std::string& token) {
    auto res = askRaw(form, token);
    EXPECT_TRUE(res);
    EXPECT_TRUE(res->get_header_value("Content-Type").starts_with("application/json"));
    return json::parse(res->body);
  }

  std::string card_;
};

TEST_F(AskTest, AnswersFromTheCardsBestSentences) {
  const auto answer = ask({{"collectId", card_}, {"question", "Why does the delta shrink?"}});
  ASSERT_FALSE(answer.events.empty());
  EXPECT_EQ(answer.events.back().data, "[DONE]");
  // "vantu-local" marks answers built inside the service without any endpoint.
  EXPECT_EQ(answer.models, std::set<std::string>{"vantu-local"});
  // "delta" stands only in the last paragraph's second sentence.
  EXPECT_EQ(answer.text, "[1] “Without sediment the delta shrinks and the sea advances.” (¶ 3)");
}

TEST_F(AskTest, QuotesSeveralPassagesInReadingOrder) {
  // "sediment" is in four sentences; "sea" narrows it: the best three come in the article's order.
  const auto answer = ask({{"collectId", card_}, {"question", "sediment sea"}});
  EXPECT_EQ(answer.text,
            "[1] “A river carries sediment from the mountains to the sea.” (¶ 1)\n\n"
            "[2] “Dams hold back sediment today.” (¶ 3)\n\n"
            "[3] “Without sediment the delta shrinks and the sea advances.” (¶ 3)");
}

TEST_F(AskTest, AnswersAboutASelectedPassageFromThatPassageOnly) {
  struct Case {
    const char* passage;
    const char* question;
    const char* answer;
  };
  const std::vector<Case> cases = {
      {"Deltas are rich farmland. Mountains are steep.", "What is farmland?", "[1] “Deltas are rich farmland.” (¶ 1)"},
      // Text without spaces is read character by character, split after the full-width stops.
      {"三角洲是肥沃的农田。山很陡。", "农田在哪里？", "[1] “三角洲是肥沃的农田。” (¶ 1)"},
  };
  for (const auto& c : cases) EXPECT_EQ(ask({{"context", c.passage}, {"question", c.question}}).text, c.answer);
}

TEST_F(AskTest, AnswersARequestNamingNoWordOfTheTextFromItsOpening) {
  struct Case {
    httplib::Params form;
    const char* answer;
  };
  const std::vector<Case> cases = {
      {{{"collectId", card_}, {"question", "Summarize"}},
       "[1] “Rivers shape the land they cross.” (¶ 1)\n\n"
       "[2] “A river carries sediment from the mountains to the sea.” (¶ 1)\n\n"
       "[3] “The sediment builds deltas where the river slows.” (¶ 2)"},
      {{{"context", "Deltas are rich farmland. Mountains are steep."}, {"question", "Explain"}},
       "[1] “Deltas are rich farmland.” (¶ 1)\n\n[2] “Mountains are steep.” (¶ 1)"},
  };
  for (const auto& c : cases) EXPECT_EQ(ask(c.form).text, c.answer);
}

TEST_F(AskTest, RefusesWhatItCannotAnswer) {
  const auto other = signIn("other@example.org");
  const auto empty = addCard(token_, {{"targetURL", "http://127.0.0.1:9/empty"}, {"title", "Empty"}});
  struct Case {
    const char* name;
    httplib::Params form;
    std::string token;
    int code;
  };
  // The empty token in the first case sends no Authorization header at all.
  const std::vector<Case> cases = {
      {"no session", {{"collectId", card_}, {"question", "delta"}}, "", -1006},
      {"no question", {{"collectId", card_}}, token_, 400},
      {"neither card nor passage", {{"question", "delta"}}, token_, 400},
      {"another user's card", {{"collectId", card_}, {"question", "delta"}}, other, 404},
      {"a card without text", {{"collectId", empty}, {"question", "delta"}}, token_, -1050},
      {"a blank passage", {{"context", "  \n "}, {"question", "delta"}}, token_, -1050},
      {"a temperature out of range", {{"collectId", card_}, {"question", "delta"}, {"temperature", "3"}}, token_, 400},
      {"a temperature that is no number",
       {{"collectId", card_}, {"question", "delta"}, {"temperature", "hot"}},
       token_,
       400},
      {"no tokens to answer with", {{"collectId", card_}, {"question", "delta"}, {"max_tokens", "0"}}, token_, 400},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(envelopeOf(c.form, c.token)["code"], c.code) << c.name;
  }
}

// A small OpenAI-compatible endpoint on loopback that streams a fixed answer.
class EndpointTest : public AskTest {
 protected:
  void configure(ServiceOptions& options) override { options.fetchInternalAddresses = true; }

  void SetUp() override {
    // Records each request's Authorization header and parsed body, then answers with failWith_ as
    // an error status or, when it is 0, streams pieces_ in one go.
    endpoint_.Post("/v1/chat/completions", [this](const httplib::Request& req, httplib::Response& res) {
      requests_.push_back({req.get_header_value("Authorization"), json::parse(req.body)});
      if (failWith_ != 0) {
        res.status = failWith_;
        res.set_content(R"({"error":{"message":"quota"}})", "application/json");
        return;
      }
      res.set_chunked_content_provider("text/event-stream", [this](std::size_t, httplib::DataSink& sink) {
        for (const auto& piece : pieces_) {
          sink.write(piece.data(), piece.size());
        }
        sink.done();
        return true;
      });
    });
    // The endpoint is bound and listening on its own thread before AskTest::SetUp starts the
    // service and creates the card.
    port_ = endpoint_.bind_to_any_port("127.0.0.1");
    thread_ = listenInBackground(endpoint_);
    AskTest::SetUp();
  }

  void TearDown() override {
    // The service stops first so no request is in flight when the endpoint stops and its thread is
    // joined.
    AskTest::TearDown();
    endpoint_.stop();
    thread_.join();
  }

  std::string address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/v1/"; }

  static std::string chunk(const std::string& content) {
    return "data: " +
           json{{"id", "x"}, {"model", "stand-in-1"}, {"choices", {{{"delta", {{"content", content}}}}}}}.dump() +
           "\n\n";
  }

  struct Seen {
    std::string authorization;
    json body;
  };
  httplib::Server endpoint_;
  std::thread thread_;
  int port_ = 0;
  int failWith_ = 0;
  // Split mid-event on purpose: the relay must put the pieces back together.
  std::vector<std::string> pieces_ = {
      ": keep-alive\n\n", chunk("The delta"),    chunk(" shrinks [1]").substr(0, 20), chunk(" shrinks [1]").substr(20),
      "data: [DONE]\n\n", chunk("after the end")};
  // Filled on the endpoint's thread and read only after ask has returned.
  std::vector<Seen> requests_;
};

TEST_F(EndpointTest, RelaysTheEndpointsAnswerToTheQuestionAndPassages) {
  ASSERT_EQ(post("/settings/ai/endpoint/update",
                 {{"address", address()}, {"model", "stand-in"}, {"apiKey", "sk-secret-1"}}, token_)
                .code(),
            200);
  const auto answer = ask({{"collectId", card_},
                           {"question", "Why does the delta shrink?"},
                           {"max_tokens", "64"},
                           {"temperature", "0.25"}});
  EXPECT_EQ(answer.text, "The delta shrinks [1]");
  EXPECT_EQ(answer.models, std::set<std::string>{"stand-in"});
  EXPECT_EQ(answer.events.back().data, "[DONE]");

  ASSERT_EQ(requests_.size(), 1U);
  // The stored key reaches the endpoint with a "Bearer " prefix added by the service.
  EXPECT_EQ(requests_[0].authorization, "Bearer sk-secret-1");
  const auto& body = requests_[0].body;
  EXPECT_EQ(body["model"], "stand-in");
  EXPECT_EQ(body["stream"], true);
  EXPECT_EQ(body["max_tokens"], 64);
  EXPECT_EQ(body["temperature"], 0.25);
  // The last message is the prompt: numbered matching passages followed by a "Question:" line.
  const auto prompt = body["messages"].back()["content"].get<std::string>();
  EXPECT_NE(prompt.find("[1] Without sediment the delta shrinks and the sea advances."), std::string::npos) << prompt;
  EXPECT_NE(prompt.find("Question: Why does the delta shrink?"), std::string::npos) << prompt;
}

TEST_F(EndpointTest, KeepsTheKeySealedAndNeverSendsItBack) {
  ASSERT_EQ(
      post("/settings/ai/endpoint/update", {{"address", address()}, {"model", "m"}, {"apiKey", "sk-secret-2"}}, token_)
          .code(),
      200);
  // Changing the model alone keeps the key.
  ASSERT_EQ(post("/settings/ai/endpoint/update", {{"address", address()}, {"model", "m2"}}, token_).code(), 200);
  auto read = get("/settings/ai/endpoint", {}, token_);
  // Reading the settings gives only hasKey, never the key, and another user's settings are null.
  EXPECT_EQ(read.data(), (json{{"address", address()}, {"model", "m2"}, {"hasKey", true}}));
  EXPECT_EQ(get("/settings/ai/endpoint", {}, signIn("other@example.org")).data(), nullptr);

  service_->stop();
  // Once the service has stopped, every regular file in its data directory is scanned raw to check
  // the key never appears in plain form.
  for (const auto& entry : std::filesystem::directory_iterator(dataDir_)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("sk-secret-2"), std::string::npos) << entry.path();
  }
}

TEST_F(EndpointTest, ReportsAFailingEndpointInTheStream) {
  struct Case {
    const char* name;
    std::string address;
    int status;
  };
  const std::vector<Case> cases = {
      {"an error status", address(), 429},
      {"nobody listening", "http://127.0.0.1:9/v1", 0},
  };
  for (const auto& c : cases) {
    // The endpoint settings are rewritten on each pass; either failure arrives inside the 200
    // stream as a final "error" event with code -3090.
    failWith_ = c.status;
    ASSERT_EQ(post("/settings/ai/endpoint/update", {{"address", c.address}, {"model", "m"}}, token_).code(), 200);
    const auto answer = ask({{"collectId", card_}, {"question", "delta"}});
    ASSERT_FALSE(answer.events.empty()) << c.name;
    EXPECT_EQ(answer.events.back().name, "error") << c.name;
    EXPECT_EQ(json::parse(answer.events.back().data)["code"], -3090) << c.name;
  }
}

TEST_F(EndpointTest, RefusesEndpointSettingsItCannotUse) {
  EXPECT_EQ(post("/settings/ai/endpoint/update", {{"address", "file:///etc"}, {"model", "m"}}, token_).code(), 400);
  // A missing model is refused with 400 just like a non-web address.
  EXPECT_EQ(post("/settings/ai/endpoint/update", {{"address", address()}}, token_).code(), 400);
  // An empty address goes back to the local answers.
  ASSERT_EQ(post("/settings/ai/endpoint/update", {{"address", address()}, {"model", "m"}}, token_).code(), 200);
  ASSERT_EQ(post("/settings/ai/endpoint/update", {{"address", ""}}, token_).code(), 200);
  EXPECT_EQ(ask({{"collectId", card_}, {"question", "delta"}}).models, std::set<std::string>{"vantu-local"});
  // requests_ stays empty: no call in this test reaches the endpoint.
  EXPECT_TRUE(requests_.empty());
}

}  // namespace
}  // namespace vantu::testing
