/*
 * Hooks a URI scheme to a web context and answers its requests from the embedded assets, looked up
 * by path and sent with finish_scheme_request().
 */
#include "gtk/web/page_scheme.hpp"

#include <string>
#include <utility>

#include "assets/page_file_server.hpp"
#include "bridge/page_origin.hpp"
#include "gtk/startup_timeline.hpp"
#include "gtk/web/scheme_response.hpp"

namespace lumo::gtk {

page_scheme::page_scheme(std::span<const assets::embedded_asset> page_assets)
    : page_assets_(page_assets) {}

void page_scheme::register_on(WebKitWebContext* context) {
  const std::string scheme(bridge::page_scheme_name);
  // The context keeps this bare pointer with no destroy notifier, so the object must outlive the
  // requests made through it.
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), on_request, this, nullptr);
}

void page_scheme::on_request(WebKitURISchemeRequest* request, gpointer self) {
  mark_startup_stage("page asked");
  const char* path = webkit_uri_scheme_request_get_path(request);
  // A null path is looked up as an empty one.
  assets::page_file file =
      assets::serve_page_file(static_cast<page_scheme*>(self)->page_assets_, path ? path : "");
  finish_scheme_request(request, file.status, file.content_type, std::move(file.body));
}

}  // namespace lumo::gtk
