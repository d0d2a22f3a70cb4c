#include "gtk/desktop/hand_over_connection.hpp"

#include <unistd.h>

#include <utility>

#include "instance/hand_over_request.hpp"

namespace lumo::gtk {
namespace {

// Any user may reach the abstract name a pet may listen at: only this user's starts are served.
bool peer_is_this_user(GSocketConnection* connection) {
  gobject_ptr<GCredentials> peer(
      g_socket_get_credentials(g_socket_connection_get_socket(connection), nullptr));
  return peer && g_credentials_get_unix_user(peer.get(), nullptr) == ::geteuid();
}

}  // namespace

void hand_over_connection::serve(GSocketConnection* connection,
                                 std::weak_ptr<const std::function<void()>> show) {
  // A refused connection closes as the socket service lets its reference go.
  if (!peer_is_this_user(connection)) return;
  (new hand_over_connection(connection, std::move(show)))->read_more();
}

hand_over_connection::hand_over_connection(GSocketConnection* connection,
                                           std::weak_ptr<const std::function<void()>> show)
    : connection_(share(connection)),
      cancellable_(g_cancellable_new()),
      show_(std::move(show)),
      deadline_(g_timeout_add(static_cast<guint>(instance::request_deadline.count()), on_deadline,
                              this)) {}

void hand_over_connection::read_more() {
  // Read only while what came is a beginning of the request, and never past its end.
  const std::size_t wanted = instance::show_request.size() - received_.size();
  g_input_stream_read_async(g_io_stream_get_input_stream(G_IO_STREAM(connection_.get())), buffer_,
                            wanted, G_PRIORITY_DEFAULT, cancellable_.get(), on_read, this);
}

void hand_over_connection::on_read(GObject* stream, GAsyncResult* result, gpointer self) {
  auto* connection = static_cast<hand_over_connection*>(self);
  const gssize got = g_input_stream_read_finish(G_INPUT_STREAM(stream), result, nullptr);
  // The peer ended, the read failed or the deadline passed.
  if (got <= 0) return connection->finish();
  connection->received_.append(connection->buffer_, static_cast<std::size_t>(got));
  switch (instance::read_request(connection->received_)) {
    case instance::request_state::incomplete:
      return connection->read_more();
    case instance::request_state::refused:
      return connection->finish();
    case instance::request_state::show:
      return connection->answer();
  }
}

void hand_over_connection::answer() {
  auto show = show_.lock();
  if (!show) return finish();
  (*show)();
  g_output_stream_write_all_async(g_io_stream_get_output_stream(G_IO_STREAM(connection_.get())),
                                  instance::shown_answer.data(), instance::shown_answer.size(),
                                  G_PRIORITY_DEFAULT, cancellable_.get(), on_written, this);
}

void hand_over_connection::on_written(GObject* stream, GAsyncResult* result, gpointer self) {
  g_output_stream_write_all_finish(G_OUTPUT_STREAM(stream), result, nullptr, nullptr);
  static_cast<hand_over_connection*>(self)->finish();
}

gboolean hand_over_connection::on_deadline(gpointer self) {
  // The step under way ends at once, cancelled, and with it the connection.
  g_cancellable_cancel(static_cast<hand_over_connection*>(self)->cancellable_.get());
  return G_SOURCE_REMOVE;
}

void hand_over_connection::finish() {
  g_io_stream_close(G_IO_STREAM(connection_.get()), nullptr, nullptr);
  delete this;
}

}  // namespace lumo::gtk
