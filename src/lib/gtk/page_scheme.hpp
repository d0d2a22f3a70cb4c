#pragma once

#include <span>
#include <string>

#include "assets/embedded_asset.hpp"
#include "bridge/bridge_router.hpp"
#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

// Answers every request of the page's own scheme: page files from the embedded table, and
// page calls under the bridge path through the window's router.
class page_scheme {
 public:
  explicit page_scheme(std::span<const assets::embedded_asset> page_assets);

  void register_on(WebKitWebContext* context);

  // Routes the page calls of this web view, named by its window's label.
  void attach(WebKitWebView* view, std::string window_label, bridge::bridge_router* router);

 private:
  static void on_request(WebKitURISchemeRequest* request, gpointer self);
  void answer_page_file(WebKitURISchemeRequest* request, const char* path);
  void answer_page_call(WebKitURISchemeRequest* request, const char* path);

  std::span<const assets::embedded_asset> page_assets_;
  WebKitWebView* view_ = nullptr;
  std::string window_label_;
  bridge::bridge_router* router_ = nullptr;
};

}  // namespace lumo::gtk
