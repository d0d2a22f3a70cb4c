#include "gtk/desktop/instance_watch.hpp"

#include <glib-unix.h>

#include <utility>

namespace lumo::gtk {

instance_watch::instance_watch(const instance::instance_claim& claim, std::function<void()> show)
    : claim_(claim), show_(std::move(show)) {
  if (claim_.listening_socket() >= 0) {
    source_ = source_guard(g_unix_fd_add(claim_.listening_socket(), G_IO_IN, on_request, this));
  }
}

gboolean instance_watch::on_request(gint, GIOCondition, gpointer self) {
  auto* watch = static_cast<instance_watch*>(self);
  watch->claim_.answer_request(watch->show_);
  return G_SOURCE_CONTINUE;
}

}  // namespace lumo::gtk
