#pragma once

#include <functional>
#include <memory>

#include "gtk/glib_ownership.hpp"
#include "instance/instance_claim.hpp"

namespace lumo::gtk {

// Answers later starts of the same profile on the main loop: each one's request runs `show`.
// GIO's socket service takes the connections as they come, and each is read without waiting on
// it (hand_over_connection), so no peer, however slow, holds the window.
class instance_watch {
 public:
  instance_watch(const instance::instance_claim& claim, std::function<void()> show);
  ~instance_watch();

  instance_watch(const instance_watch&) = delete;
  instance_watch& operator=(const instance_watch&) = delete;

 private:
  static gboolean on_incoming(GSocketService* service, GSocketConnection* connection,
                              GObject* source, gpointer self);

  // Connections still being served hold it weakly: they show nothing once the watch is gone.
  std::shared_ptr<const std::function<void()>> show_;
  gobject_ptr<GSocketService> service_;
  signal_connection incoming_;
};

}  // namespace lumo::gtk
