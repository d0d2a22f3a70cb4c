#pragma once

// The one place that includes the toolkit and web view headers and checks their versions.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#if !GTK_CHECK_VERSION(3, 24, 0)
#error "GTK 3.24 or newer is needed"
#endif

// Page calls carry their arguments in the request body, readable from 2.40 on.
#if !WEBKIT_CHECK_VERSION(2, 40, 0)
#error "WebKitGTK 2.40 or newer is needed"
#endif

#include <string>

namespace lumo::gtk {

// Runs a script in the page's main frame without waiting for its result.
inline void run_page_script(WebKitWebView* view, const std::string& script) {
  webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace lumo::gtk
