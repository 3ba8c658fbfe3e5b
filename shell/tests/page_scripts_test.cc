/*
 * Runs the host's generated scripts in a JavaScriptCore context and checks what the page then
 * sees. Page evaluates each script in one context and turns a thrown exception into text starting
 * with "exception: ". Each test builds scripts with launchLinkScript, hostBootstrapScript or
 * emitEventScript and reads the results back through further run calls.
 */
#include <gtest/gtest.h>
#include <jsc/jsc.h>

#include <string>

#include "app/page_scripts.h"

namespace vantu::shell {
namespace {

// Evaluates scripts in a real JavaScript engine whose global object stands in for window.
class Page {
 public:
  // Aliasing window to the global object lets properties a script sets on window be read back as
  // plain globals.
  Page() : context_(jsc_context_new()) { run("var window = this;"); }
  ~Page() { g_object_unref(context_); }
  std::string run(const std::string& script) {
    JSCValue* value = jsc_context_evaluate(context_, script.c_str(), -1);
    // The exception is cleared so a later run in the same page does not report it again.
    if (JSCException* e = jsc_context_get_exception(context_)) {
      std::string message = jsc_exception_get_message(e);
      jsc_context_clear_exception(context_);
      g_object_unref(value);
      return "exception: " + message;
    }
    char* text = jsc_value_to_string(value);
    std::string result = text ? text : "";
    g_free(text);
    g_object_unref(value);
    return result;
  }

 private:
  JSCContext* context_;
};

const std::string kHostileLinks[] = {
    "vantu://unishare?name=a%20b'c",
    "vantu://unishare?name=\"quoted\"",
    "vantu://unishare?name=back\\slash\\",
    "vantu://unishare?name=line\nbreak\r\n",
    "vantu://unishare?name=</script><script>alert(1)</script>",
    "vantu://unishare?name=\xE2\x80\xA8sep\xE2\x80\xA9",
    "'; window.hacked = true; '",
    "",
};

TEST(PageScripts, LaunchLinkArrivesUnchanged) {
  for (const auto& link : kHostileLinks) {
    Page page;
    std::string script = launchLinkScript(link);
    // A raw line break or closing script tag in the link must come out escaped, not copied into
    // the script.
    EXPECT_EQ(script.find('\n'), std::string::npos);
    EXPECT_EQ(script.find("</script"), std::string::npos);
    // Had the link broken out of its string literal, the injection case would define
    // window.hacked; typeof on an absent property gives "undefined" without throwing.
    EXPECT_EQ(page.run(script + " typeof window.hacked"), "undefined") << link;
    EXPECT_EQ(page.run("window.urlSchemeRequest"), link);
  }
}

TEST(PageScripts, HostEventsReachSubscribersWithTheirPayload) {
  Page page;
  page.run(hostBootstrapScript(std::nullopt, std::nullopt, "k"));
  page.run("var got = []; var stop = window.__VANTU_HOST__.listen('scheme-request-received', p => got.push(p));");
  for (const auto& link : kHostileLinks) page.run(emitEventScript("scheme-request-received", link));
  page.run(emitEventScript("other-event", "ignored"));
  page.run("stop();");
  page.run(emitEventScript("scheme-request-received", "after unsubscribe"));

  // Only the scheme-request-received events sent before stop() count, so the length equals the
  // number of hostile links; the other event and the one after unsubscribing add nothing.
  ASSERT_EQ(page.run("String(got.length)"), std::to_string(std::size(kHostileLinks)));
  for (std::size_t i = 0; i < std::size(kHostileLinks); ++i)
    EXPECT_EQ(page.run("got[" + std::to_string(i) + "]"), kHostileLinks[i]);
}

TEST(PageScripts, RuntimeSettingsHandOverTheServiceOrigins) {
  Page with;
  with.run(hostBootstrapScript("http://127.0.0.1:4100", "http://127.0.0.1:4101", "k"));
  EXPECT_EQ(with.run("window.__VANTU_RUNTIME__.serviceOrigin"), "http://127.0.0.1:4100");
  EXPECT_EQ(with.run("window.__VANTU_RUNTIME__.socketOrigin"), "http://127.0.0.1:4101");

  Page without;
  without.run(hostBootstrapScript(std::nullopt, std::nullopt, "k"));
  EXPECT_EQ(without.run("String(window.__VANTU_RUNTIME__.serviceOrigin)"), "undefined");
  EXPECT_EQ(without.run("String(window.__VANTU_RUNTIME__.socketOrigin)"), "undefined");
  // The page cannot swap the host's objects for its own.
  without.run("window.__VANTU_HOST__ = null; window.__VANTU_RUNTIME__ = {serviceOrigin: 'http://evil'};");
  // Reading the globals after the page assigned over them still gives the host's objects, so those
  // assignments had no effect.
  EXPECT_EQ(without.run("typeof window.__VANTU_HOST__.emit"), "function");
  EXPECT_EQ(without.run("String(window.__VANTU_RUNTIME__.serviceOrigin)"), "undefined");
}

}  // namespace
}  // namespace vantu::shell
