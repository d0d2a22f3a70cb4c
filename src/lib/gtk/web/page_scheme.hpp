#pragma once

#include <span>

#include "assets/embedded_asset.hpp"
#include "bridge/scheme_calls.hpp"
#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

// Answers every request of the page's own scheme: page files from the embedded table, and
// page calls under the bridge path through the window's scheme side of the bridge.
class page_scheme {
 public:
  explicit page_scheme(std::span<const assets::embedded_asset> page_assets);

  void register_on(WebKitWebContext* context);

  // Answers the page calls of this web view; any other view's calls are refused.
  void attach(WebKitWebView* view, bridge::scheme_calls* calls);

 private:
  static void on_request(WebKitURISchemeRequest* request, gpointer self);
  void answer_page_file(WebKitURISchemeRequest* request, const char* path);
  void answer_page_call(WebKitURISchemeRequest* request, const char* path);

  std::span<const assets::embedded_asset> page_assets_;
  WebKitWebView* view_ = nullptr;
  bridge::scheme_calls* calls_ = nullptr;
};

}  // namespace lumo::gtk
