#pragma once

#include <functional>
#include <memory>
#include <string>

#include "gtk/glib_ownership.hpp"
#include "instance/hand_over_request.hpp"

namespace lumo::gtk {

// One later start's connection to the running pet, served on the main loop without ever
// waiting on it: the request is read as it comes, the pet shows itself, the answer goes back and
// the connection closes. Whatever is not done by the deadline is dropped, so a peer that sends
// slowly or not at all costs the window nothing. It owns itself until its last step ends.
class hand_over_connection {
 public:
  // Serves a connection the pet's socket service has taken; `show` may go before it ends.
  static void serve(GSocketConnection* connection, std::weak_ptr<const std::function<void()>> show);

 private:
  hand_over_connection(GSocketConnection* connection,
                       std::weak_ptr<const std::function<void()>> show);

  void read_more();
  void answer();
  void finish();
  static void on_read(GObject* stream, GAsyncResult* result, gpointer self);
  static void on_written(GObject* stream, GAsyncResult* result, gpointer self);
  static gboolean on_deadline(gpointer self);

  gobject_ptr<GSocketConnection> connection_;
  gobject_ptr<GCancellable> cancellable_;
  std::weak_ptr<const std::function<void()>> show_;
  std::string received_;
  char buffer_[instance::show_request.size()] = {};
  source_guard deadline_;
};

}  // namespace lumo::gtk
