/*
 * Listens on the claim's socket through a GSocketService and passes each incoming connection to
 * hand_over_connection. Connections get only a weak hold on the show callback, so one that
 * outlasts the watch finds it gone.
 */
#include "gtk/desktop/instance_watch.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "gtk/desktop/hand_over_connection.hpp"

namespace lumo::gtk {

instance_watch::instance_watch(const instance::instance_claim& claim, std::function<void()> show)
    : show_(std::make_shared<const std::function<void()>>(std::move(show))) {
  // Without a listening socket, service_ stays null, which the destructor checks for.
  if (claim.listening_socket() < 0) return;
  // The claim keeps its socket, to close when it lets the profile go; the service owns a copy.
  const int copy = ::fcntl(claim.listening_socket(), F_DUPFD_CLOEXEC, 0);
  error_slot error;
  gobject_ptr<GSocket> socket(copy >= 0 ? g_socket_new_from_fd(copy, error.out()) : nullptr);
  gobject_ptr<GSocketService> service(g_socket_service_new());
  if (!socket || !g_socket_listener_add_socket(G_SOCKET_LISTENER(service.get()), socket.get(),
                                               nullptr, error.out())) {
    // Once made, the GSocket owns the copied descriptor and closes it itself; closing it here is
    // right only when making it failed.
    if (copy >= 0 && !socket) ::close(copy);
    std::fprintf(stderr, "later starts of this profile cannot reach this pet: %s\n",
                 error.message_or("the socket cannot be copied"));
    return;
  }
  service_ = std::move(service);
  incoming_ = connect_signal(service_.get(), "incoming", G_CALLBACK(on_incoming), this);
}

instance_watch::~instance_watch() {
  if (service_) g_socket_listener_close(G_SOCKET_LISTENER(service_.get()));
}

gboolean instance_watch::on_incoming(GSocketService*, GSocketConnection* connection, GObject*,
                                     gpointer self) {
  hand_over_connection::serve(connection, static_cast<instance_watch*>(self)->show_);
  // TRUE marks the connection as handled and stops further handlers of the signal.
  return TRUE;
}

}  // namespace lumo::gtk
