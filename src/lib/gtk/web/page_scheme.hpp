#pragma once

#include <span>

#include "assets/embedded_asset.hpp"
#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

// Answers every request of the page's own scheme from the embedded page files. Page calls never
// come this way: they are script messages (script_message_channel).
class page_scheme {
 public:
  explicit page_scheme(std::span<const assets::embedded_asset> page_assets);

  void register_on(WebKitWebContext* context);

 private:
  static void on_request(WebKitURISchemeRequest* request, gpointer self);

  std::span<const assets::embedded_asset> page_assets_;
};

}  // namespace lumo::gtk
