#pragma once

#include "bridge/bridge_router.hpp"
#include "bridge/caller_check.hpp"
#include "gtk/glib_ownership.hpp"
#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

// The one way page calls reach the host: a script message with a reply. WebKit does not say
// which frame posted a message, so the handler lives in an isolated script world that page
// scripts cannot reach. The host's own script, injected there into the top frame of an admitted
// origin only, forwards the calls the top frame posts to itself with window.postMessage (WebKit
// reports the sender's window and origin with each) and posts the answers back the same way.
// The calls then go to the router.
class script_message_channel {
 public:
  script_message_channel(WebKitWebView* view, bridge::caller_policy callers,
                         bridge::bridge_router& router);
  ~script_message_channel();

  script_message_channel(const script_message_channel&) = delete;
  script_message_channel& operator=(const script_message_channel&) = delete;

 private:
  static gboolean on_message(WebKitUserContentManager* content, JSCValue* message,
                             WebKitScriptMessageReply* reply, gpointer self);
  void answer(JSCValue* message, WebKitScriptMessageReply* reply);

  WebKitWebView* view_;
  gobject_ptr<WebKitUserContentManager> content_;
  signal_connection message_;
  bridge::caller_policy callers_;
  bridge::bridge_router& router_;
};

}  // namespace lumo::gtk
