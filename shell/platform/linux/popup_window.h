#pragma once
#include <webkit2/webkit2.h>

namespace vantu::shell {

// A child browser window for a page's window.open (provider sign-in, integration binding). It keeps
// its opener, so its page can post the result back, and it gets no bridge to the host.
// Returns the new view, owned by its window; the window shows itself when the page is ready.
[[nodiscard]] WebKitWebView* openPopupWindow(WebKitWebView* opener);

}  // namespace vantu::shell
