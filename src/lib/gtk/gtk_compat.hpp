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
#include <utility>
#include <vector>

namespace lumo::gtk {

// Runs a script in the page's main frame without waiting for its result.
inline void run_page_script(WebKitWebView* view, const std::string& script) {
  webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

// Calls `body` in the page's main frame as a function of the named integers, without waiting for
// its result.
inline void call_page_function(WebKitWebView* view, const std::string& body,
                               const std::vector<std::pair<std::string, int>>& arguments) {
  GVariantBuilder named;
  g_variant_builder_init(&named, G_VARIANT_TYPE_VARDICT);
  for (const auto& [name, value] : arguments) {
    g_variant_builder_add(&named, "{sv}", name.c_str(), g_variant_new_int32(value));
  }
  webkit_web_view_call_async_javascript_function(
      view, body.c_str(), static_cast<gssize>(body.size()), g_variant_builder_end(&named), nullptr,
      nullptr, nullptr, nullptr, nullptr);
}

}  // namespace lumo::gtk
