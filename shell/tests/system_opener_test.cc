/*
 * Checks that isOpenableUrl accepts web, mail and telephone links but refuses other schemes, empty
 * hosts or addresses and a leading space. It also checks that openWithSystem turns down a refused
 * file link.
 */
#include <gtest/gtest.h>

#include "platform/system_opener.h"

namespace vantu::shell {
namespace {

TEST(SystemOpener, OpensOnlyMailTelephoneAndWebLinks) {
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://example.com/a?b=c", true},  {"http://localhost:3000", true},
      {"mailto:someone@example.com", true}, {"tel:10086", true},
      {"file:///etc/passwd", false},        {"javascript:alert(1)", false},
      {"vantu://unishare?name=x", false},   {"https://", false},
      {"https:///etc/passwd", false},       {"mailto:", false},
      {" https://example.com", false},      {"data:text/html,hi", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isOpenableUrl(c.url), c.allowed) << c.url;
  EXPECT_FALSE(openWithSystem("file:///etc/passwd"));
}

}  // namespace
}  // namespace vantu::shell
