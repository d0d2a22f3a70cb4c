/*
 * Wraps a body held in memory as a WebKit response with status and headers, and finishes the
 * request with it.
 */
#include "gtk/web/scheme_response.hpp"

#include <utility>

#include "gtk/glib_ownership.hpp"

namespace lumo::gtk {

void finish_scheme_request(WebKitURISchemeRequest* request, int status,
                           const std::string& content_type, std::string body) {
  // WebKit may read the stream after this function returns, so the body moves to the heap without
  // copying its text, and the bytes delete it when their last reference goes.
  auto* owned = new std::string(std::move(body));
  owned_bytes bytes(g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer text) { delete static_cast<std::string*>(text); },
      owned));
  gsize length = g_bytes_get_size(bytes.get());
  gobject_ptr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
  gobject_ptr<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(length)));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(status), nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), content_type.c_str());
  SoupMessageHeaders* sent = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(sent, "Content-Type", content_type.c_str());
  soup_message_headers_replace(sent, "Content-Length", std::to_string(length).c_str());
  // The response takes ownership of the headers, so they are not freed here.
  webkit_uri_scheme_response_set_http_headers(response.get(), sent);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace lumo::gtk
