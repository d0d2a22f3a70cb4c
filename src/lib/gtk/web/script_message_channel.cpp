#include "gtk/web/script_message_channel.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bridge/script_message_call.hpp"
#include "gtk/startup_timeline.hpp"

namespace lumo::gtk {
namespace {

constexpr const char* handler_name = "lumoBridge";
constexpr const char* world_name = "lumo-bridge";

// Runs in the isolated world of the top frame. Only the top frame's own window, with the
// document's own origin, gets its calls through; answers carry the call's number back.
constexpr const char* forwarder_script = R"js((() => {
  const handler = window.webkit.messageHandlers.lumoBridge;
  window.addEventListener('message', (event) => {
    const call = event.data;
    if (event.source !== window || event.origin !== location.origin) return;
    if (typeof call !== 'object' || call === null || typeof call.lumoBridgeCall !== 'number') return;
    handler.postMessage({service: call.service, body: call.body})
      .catch((failure) => ({status: 500, body: String(failure)}))
      .then((answer) => window.postMessage(
        {lumoBridgeAnswer: call.lumoBridgeCall, status: answer.status, body: answer.body}, '*'));
  });
})();)js";

// Tells the page, in its own world, that a host takes its calls: without it a posted call would
// wait for an answer that never comes.
constexpr const char* announcement_script = "window.__LUMO_BRIDGE_MESSAGES__ = true;";

// The holder of a reply that the open-file dialog may send long after the message came.
using reply_ptr = glib_ptr<WebKitScriptMessageReply, webkit_script_message_reply_unref>;

struct pending_reply {
  gobject_ptr<JSCContext> context;
  reply_ptr reply;
};

void send_answer(const pending_reply& pending, const bridge::bridge_response& response) {
  JSCContext* context = pending.context.get();
  gobject_ptr<JSCValue> answer(jsc_value_new_object(context, nullptr, nullptr));
  gobject_ptr<JSCValue> status(jsc_value_new_number(context, response.status));
  jsc_value_object_set_property(answer.get(), "status", status.get());
  owned_bytes text(g_bytes_new_static(response.body.data(), response.body.size()));
  gobject_ptr<JSCValue> body(jsc_value_new_string_from_bytes(context, text.get()));
  jsc_value_object_set_property(answer.get(), "body", body.get());
  webkit_script_message_reply_return_value(pending.reply.get(), answer.get());
}

// A member of the message that is a string, as UTF-8.
struct text_member {
  gobject_ptr<JSCValue> value;

  text_member(JSCValue* message, const char* name)
      : value(jsc_value_is_object(message) ? jsc_value_object_get_property(message, name)
                                           : nullptr) {}

  bool is_text() const { return value && jsc_value_is_string(value.get()); }

  // Its length in UTF-16 units, which no UTF-8 form is shorter than: enough to refuse a body as
  // too long before it is copied out of the script engine.
  double units() const {
    gobject_ptr<JSCValue> length(jsc_value_object_get_property(value.get(), "length"));
    return jsc_value_to_double(length.get());
  }

  std::string text() const {
    owned_bytes bytes(jsc_value_to_string_as_bytes(value.get()));
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));
    return std::string(data ? data : "", size);
  }
};

std::vector<std::string> admitted_addresses(const bridge::caller_policy& callers) {
  std::vector<std::string> patterns{callers.page_origin + "/*"};
  for (const auto& origin : callers.development_origins) patterns.push_back(origin + "/*");
  return patterns;
}

// Adds a script to the top frame of the admitted addresses, in an isolated world or, with
// no world named, in the page's own.
void add_script(WebKitUserContentManager* content, const char* source,
                const std::vector<std::string>& addresses, const char* world) {
  std::vector<const char*> allowed;
  for (const auto& address : addresses) allowed.push_back(address.c_str());
  allowed.push_back(nullptr);
  glib_ptr<WebKitUserScript, webkit_user_script_unref> script(
      world == nullptr
          ? webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowed.data(),
                                   nullptr)
          : webkit_user_script_new_for_world(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world,
                                             allowed.data(), nullptr));
  webkit_user_content_manager_add_script(content, script.get());
}

}  // namespace

script_message_channel::script_message_channel(WebKitWebView* view, bridge::caller_policy callers,
                                               bridge::bridge_router& router)
    : view_(view),
      content_(share(webkit_web_view_get_user_content_manager(view))),
      callers_(std::move(callers)),
      router_(router) {
  std::string signal = std::string("script-message-with-reply-received::") + handler_name;
  message_ = connect_signal(content_.get(), signal.c_str(), G_CALLBACK(on_message), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(content_.get(),
                                                                         handler_name, world_name);
  auto addresses = admitted_addresses(callers_);
  add_script(content_.get(), forwarder_script, addresses, world_name);
  add_script(content_.get(), announcement_script, addresses, nullptr);
}

script_message_channel::~script_message_channel() {
  message_.disconnect();
  webkit_user_content_manager_unregister_script_message_handler_in_world(content_.get(),
                                                                         handler_name, world_name);
}

gboolean script_message_channel::on_message(WebKitUserContentManager*, JSCValue* message,
                                            WebKitScriptMessageReply* reply, gpointer self) {
  static_cast<script_message_channel*>(self)->answer(message, reply);
  return TRUE;
}

void script_message_channel::answer(JSCValue* message, WebKitScriptMessageReply* reply) {
  mark_startup_stage("first bridge call");
  auto pending = std::make_shared<pending_reply>(share(jsc_value_get_context(message)),
                                                 reply_ptr(webkit_script_message_reply_ref(reply)));
  bridge::bridge_responder respond = [pending](bridge::bridge_response response) {
    send_answer(*pending, response);
  };
  const text_member service(message, "service");
  const text_member body(message, "body");
  if (!service.is_text() || !body.is_text()) {
    respond(bridge::text_failure(400, "a bridge message needs the texts `service` and `body`"));
    return;
  }
  if (body.units() > static_cast<double>(bridge::most_body_bytes)) {
    respond(bridge::body_too_long());
    return;
  }
  // The web view reports the top frame's document; the forwarder only runs there.
  const char* page_uri = webkit_web_view_get_uri(view_);
  const std::string service_name = service.text();
  const std::string body_text = body.text();
  router_.route(bridge::message_call(callers_, page_uri ? page_uri : "", service_name, body_text),
                respond);
}

}  // namespace lumo::gtk
