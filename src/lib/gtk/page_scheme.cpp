/*
 * Answers the requests WebKit makes under the page's own URI scheme. The path decides the way:
 * bridge paths go to the router, which may answer later, and the others are served at once from
 * the embedded assets. Files can be served as soon as the scheme is registered, but bridge calls
 * get a 500 until attach has supplied the router.
 */
#include "gtk/page_scheme.hpp"

#include <memory>
#include <utility>

#include "assets/page_file_server.hpp"
#include "bridge/caller_check.hpp"
#include "bridge/page_origin.hpp"
#include "gtk/glib_ownership.hpp"
#include "gtk/scheme_response.hpp"
#include "gtk/startup_timeline.hpp"

namespace lumo::gtk {
namespace {

// Absent headers and a missing name both give nullopt, which stays distinct from a header sent
// with an empty value.
std::optional<std::string> header(SoupMessageHeaders* headers, const char* name) {
  const char* value = headers ? soup_message_headers_get_one(headers, name) : nullptr;
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// Stops one byte past the bound: enough for the router to refuse the body as too long, whatever
// its real length.
std::string read_body(WebKitURISchemeRequest* request) {
  gobject_ptr<GInputStream> stream(webkit_uri_scheme_request_get_http_body(request));
  std::string body;
  if (!stream) return body;
  char chunk[16384];
  gssize count;
  // The size is tested before each read, so a body can pass the bound by at most one chunk, 16384
  // bytes, and memory stays limited however much is sent.
  while (body.size() <= bridge::most_body_bytes &&
         (count = g_input_stream_read(stream.get(), chunk, sizeof chunk, nullptr, nullptr)) > 0) {
    body.append(chunk, static_cast<std::size_t>(count));
  }
  return body;
}

}  // namespace

page_scheme::page_scheme(std::span<const assets::embedded_asset> page_assets)
    : page_assets_(page_assets) {}

void page_scheme::register_on(WebKitWebContext* context) {
  const std::string scheme(bridge::page_scheme_name);
  // WebKit keeps the bare `this` and has no destroy callback for it, so this object must outlive
  // the requests the context can still deliver.
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), on_request, this, nullptr);
#ifdef LUMO_DEV_PAGE
  // The development server's page calls the bridge across origins.
  webkit_security_manager_register_uri_scheme_as_cors_enabled(
      webkit_web_context_get_security_manager(context), scheme.c_str());
#endif
}

void page_scheme::attach(WebKitWebView* view, std::string window_label,
                         bridge::bridge_router* router) {
  view_ = view;
  window_label_ = std::move(window_label);
  router_ = router;
}

void page_scheme::on_request(WebKitURISchemeRequest* request, gpointer self) {
  auto* scheme = static_cast<page_scheme*>(self);
  const char* path = webkit_uri_scheme_request_get_path(request);
  // An empty string stands in for a null path, from which no std::string may be built.
  if (path == nullptr) path = "";
  if (bridge::bridge_router::is_bridge_path(path)) {
    scheme->answer_page_call(request, path);
  } else {
    scheme->answer_page_file(request, path);
  }
}

void page_scheme::answer_page_file(WebKitURISchemeRequest* request, const char* path) {
  mark_startup_stage("page asked");
  assets::page_file file = assets::serve_page_file(page_assets_, path);
  finish_scheme_request(request, file.status, file.content_type, std::move(file.body));
}

void page_scheme::answer_page_call(WebKitURISchemeRequest* request, const char* path) {
  mark_startup_stage("first bridge call");
  if (router_ == nullptr) {
    finish_scheme_request(request, 500, "text/plain; charset=utf-8", "the window is not ready");
    return;
  }
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  // Views are compared by address only; a request from another view carries an empty label instead
  // of this window's.
  bool from_window = webkit_uri_scheme_request_get_web_view(request) == view_;
  bridge::bridge_request call{
      .window_label = from_window ? window_label_ : std::string(),
      .method = method ? method : "",
      .path = path,
      .origin = header(headers, "Origin"),
      .bridge_header = header(headers, bridge::bridge_header_name),
      .body = {},
  };
  // Whatever can be settled from the label, method, path and headers is answered here, before any
  // of the body is read.
  if (auto answer = router_->answer_without_body(call)) {
    finish_scheme_request(request, answer->status, answer->content_type, std::move(answer->body),
                          answer->headers);
    return;
  }
  call.body = read_body(request);
  // The dialog answers after this callback has returned, so the request is kept alive
  // as long as whoever is to answer it.
  auto kept = std::make_shared<gobject_ptr<WebKitURISchemeRequest>>(share(request));
  // The shared_ptr lets the callback be copied, which a captured move-only gobject_ptr would
  // prevent; the request's extra reference goes with the last copy.
  router_->route(call, [kept](bridge::bridge_response response) {
    finish_scheme_request(kept->get(), response.status, response.content_type,
                          std::move(response.body), response.headers);
  });
}

}  // namespace lumo::gtk
