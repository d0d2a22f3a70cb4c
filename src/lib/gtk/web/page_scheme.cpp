#include "gtk/web/page_scheme.hpp"

#include <memory>
#include <utility>

#include "assets/page_file_server.hpp"
#include "bridge/page_origin.hpp"
#include "gtk/glib_ownership.hpp"
#include "gtk/startup_timeline.hpp"
#include "gtk/web/scheme_response.hpp"

namespace lumo::gtk {
namespace {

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
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), on_request, this, nullptr);
#ifdef LUMO_DEV_PAGE
  // The development server's page calls the bridge across origins.
  webkit_security_manager_register_uri_scheme_as_cors_enabled(
      webkit_web_context_get_security_manager(context), scheme.c_str());
#endif
}

void page_scheme::attach(WebKitWebView* view, bridge::scheme_calls* calls) {
  view_ = view;
  calls_ = calls;
}

void page_scheme::on_request(WebKitURISchemeRequest* request, gpointer self) {
  auto* scheme = static_cast<page_scheme*>(self);
  const char* path = webkit_uri_scheme_request_get_path(request);
  if (path == nullptr) path = "";
  if (bridge::is_bridge_path(path)) {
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
  if (calls_ == nullptr) {
    finish_scheme_request(request, 500, "text/plain; charset=utf-8", "the window is not ready");
    return;
  }
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  bridge::scheme_request call{
      .from_pet_view = webkit_uri_scheme_request_get_web_view(request) == view_,
      .method = method ? method : "",
      .path = path,
      .origin = header(headers, "Origin"),
      .bridge_header = header(headers, bridge::bridge_header_name),
      .body = {},
  };
  auto decided = calls_->decide_head(call);
  if (auto* answer = std::get_if<bridge::bridge_response>(&decided)) {
    finish_scheme_request(request, answer->status, answer->content_type, std::move(answer->body),
                          answer->headers);
    return;
  }
  call.body = read_body(request);
  // The dialog answers after this callback has returned, so the request is kept alive
  // as long as whoever is to answer it.
  auto kept = std::make_shared<gobject_ptr<WebKitURISchemeRequest>>(share(request));
  calls_->answer(*std::get<const bridge::window_service*>(decided), call,
                 [kept](bridge::bridge_response response) {
                   finish_scheme_request(kept->get(), response.status, response.content_type,
                                         std::move(response.body), response.headers);
                 });
}

}  // namespace lumo::gtk
