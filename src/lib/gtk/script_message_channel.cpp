/*
 * Carries the page's calls to the bridge router over WebKit script messages. A call posted to the
 * page's window is picked up by the forwarder script in an isolated world, which hands its service
 * and body to the native handler. There `on_message` passes it to `answer`, which adds the window
 * label and the view's address and routes it. The response travels back as a script object through
 * the held reply, and the forwarder posts it to the page under the call's number.
 */
#include "gtk/script_message_channel.hpp"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "bridge/script_message_call.hpp"

namespace lumo::gtk {
namespace {

// The forwarder script spells this name out as `messageHandlers.lumoBridge`, so the two must
// change together.
constexpr const char* handler_name = "lumoBridge";
// The handler is registered in this world alone and the forwarder is injected into the same one;
// with differing worlds the forwarder would find no handler.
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

// Tells the page, in its own world, that it may post its calls instead of fetching them.
constexpr const char* announcement_script = "window.__LUMO_BRIDGE_MESSAGES__ = true;";

// The holder of a reply that the open-file dialog may send long after the message came.
struct pending_reply {
  JSCContext* context;
  WebKitScriptMessageReply* reply;

  // Takes a reference of its own on both objects, because the signal handler's arguments need not
  // outlive its return.
  pending_reply(JSCContext* c, WebKitScriptMessageReply* r)
      : context(JSC_CONTEXT(g_object_ref(c))), reply(webkit_script_message_reply_ref(r)) {}
  // Runs once the last copy of the responder is gone, whether or not an answer was sent.
  ~pending_reply() {
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  }
  // A copy would give back the same two references a second time.
  pending_reply(const pending_reply&) = delete;
  pending_reply& operator=(const pending_reply&) = delete;
};

// Builds `{status, body}` in the message's own script context. Each value is released here once it
// has been set or returned.
void send_answer(const pending_reply& pending, const bridge::bridge_response& response) {
  JSCValue* answer = jsc_value_new_object(pending.context, nullptr, nullptr);
  JSCValue* status = jsc_value_new_number(pending.context, response.status);
  jsc_value_object_set_property(answer, "status", status);
  g_object_unref(status);
  // Borrows the response's text without copying it, which holds because `response` outlives these
  // bytes. The explicit size keeps the text whole even with a zero byte inside.
  GBytes* text = g_bytes_new_static(response.body.data(), response.body.size());
  JSCValue* body = jsc_value_new_string_from_bytes(pending.context, text);
  g_bytes_unref(text);
  jsc_value_object_set_property(answer, "body", body);
  g_object_unref(body);
  webkit_script_message_reply_return_value(pending.reply, answer);
  g_object_unref(answer);
}

// Gives nothing when the message is no object or the member is absent or not a string. An empty
// string still counts as a text, so a call with an empty body is accepted.
std::optional<std::string> text_member(JSCValue* message, const char* name) {
  if (!jsc_value_is_object(message)) return std::nullopt;
  JSCValue* member = jsc_value_object_get_property(message, name);
  std::optional<std::string> text;
  if (jsc_value_is_string(member)) {
    GBytes* bytes = jsc_value_to_string_as_bytes(member);
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    // The data pointer of empty bytes may be null, which a string must not be built from.
    text.emplace(data ? data : "", size);
    g_bytes_unref(bytes);
  }
  g_object_unref(member);
  return text;
}

std::vector<std::string> admitted_addresses(const bridge::caller_policy& callers) {
  std::vector<std::string> patterns{callers.page_origin + "/*"};
  for (const auto& origin : callers.development_origins) patterns.push_back(origin + "/*");
  return patterns;
}

// Adds a script to the top frame of the admitted addresses, in an isolated world or, with
// no world named, in the page's own.
void add_script(WebKitUserContentManager* content, const char* source,
                const std::vector<std::string>& addresses, const char* world) {
  // The pointers borrow from `addresses`, and the closing null marks the end of the list for
  // WebKit.
  std::vector<const char*> allowed;
  for (const auto& address : addresses) allowed.push_back(address.c_str());
  allowed.push_back(nullptr);
  // Injection at document start puts the listener and the flag in place before the page's own
  // scripts run.
  WebKitUserScript* script =
      world == nullptr
          ? webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowed.data(),
                                   nullptr)
          : webkit_user_script_new_for_world(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world,
                                             allowed.data(), nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

}  // namespace

// Holds a reference on the content manager, so the destructor can still use it after the view has
// let go of it.
script_message_channel::script_message_channel(WebKitWebView* view, std::string window_label,
                                               const bridge::caller_policy& callers,
                                               bridge::bridge_router& router)
    : view_(view),
      content_(WEBKIT_USER_CONTENT_MANAGER(
          g_object_ref(webkit_web_view_get_user_content_manager(view)))),
      window_label_(std::move(window_label)),
      router_(router) {
  // The detail after `::` limits the signal to messages for this handler name.
  std::string signal = std::string("script-message-with-reply-received::") + handler_name;
  // Connected before the handler is registered, so no message can arrive with nobody listening.
  g_signal_connect(content_, signal.c_str(), G_CALLBACK(on_message), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(content_, handler_name,
                                                                         world_name);
  auto addresses = admitted_addresses(callers);
  add_script(content_, forwarder_script, addresses, world_name);
  add_script(content_, announcement_script, addresses, nullptr);
}

// Disconnects first, so no later message reaches a destroyed object; the manager's reference goes
// last because both steps before it need it.
script_message_channel::~script_message_channel() {
  g_signal_handlers_disconnect_by_data(content_, this);
  webkit_user_content_manager_unregister_script_message_handler_in_world(content_, handler_name,
                                                                         world_name);
  g_object_unref(content_);
}

gboolean script_message_channel::on_message(WebKitUserContentManager*, JSCValue* message,
                                            WebKitScriptMessageReply* reply, gpointer self) {
  static_cast<script_message_channel*>(self)->answer(message, reply);
  // Tells WebKit that the reply is taken care of, even when the answer comes later.
  return TRUE;
}

// Answers at once with 400 when a text is missing, otherwise leaves the answer to the router.
void script_message_channel::answer(JSCValue* message, WebKitScriptMessageReply* reply) {
  auto pending = std::make_shared<pending_reply>(jsc_value_get_context(message), reply);
  // Captures the reply holder and not `this`, so an answer may be sent after this call has
  // returned.
  bridge::bridge_responder respond = [pending](bridge::bridge_response response) {
    send_answer(*pending, response);
  };
  auto service = text_member(message, "service");
  auto body = text_member(message, "body");
  if (!service || !body) {
    respond(bridge::text_failure(400, "a bridge message needs the texts `service` and `body`"));
    return;
  }
  // The web view reports the top frame's document; the forwarder only runs there.
  const char* page_uri = webkit_web_view_get_uri(view_);
  // The address comes from the web view, not from the message, so a page cannot name another one
  // for itself. A view with no address yet gives an empty text.
  router_.route(bridge::script_message_request(window_label_, page_uri ? page_uri : "", *service,
                                               std::move(*body)),
                respond);
}

}  // namespace lumo::gtk
