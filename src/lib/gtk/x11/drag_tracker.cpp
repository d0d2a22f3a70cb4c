/*
 * Leaves the moving to the window manager and calls back at each tick of a timer until the primary
 * button is up. The pointer found at the start is kept for the later ticks, and an active timer
 * source is what marks a drag as running.
 */
#include "gtk/x11/drag_tracker.hpp"

#include <utility>

#include "gtk/window/press_release.hpp"

namespace lumo::gtk {

drag_tracker::drag_tracker(std::function<void()> on_poll) : on_poll_(std::move(on_poll)) {}

bool drag_tracker::held(GdkDevice* pointer) {
  return primary_button_held(gdk_screen_get_root_window(gdk_screen_get_default()), pointer);
}

void drag_tracker::start(GtkWindow* window, GtkWidget* view) {
  if (poll_source_.active()) return;
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(view));
  pointer_ = gdk_seat_get_pointer(seat);
  if (pointer_ == nullptr || !held(pointer_)) return;
  int root_x = 0;
  int root_y = 0;
  gdk_device_get_position(pointer_, nullptr, &root_x, &root_y);
  // The move grab swallows the real button release.
  release_primary_in_view(view, pointer_);
  gtk_window_begin_move_drag(window, 1, root_x, root_y, GDK_CURRENT_TIME);
  poll_source_ = source_guard(g_timeout_add(poll_interval_ms, poll, this));
}

gboolean drag_tracker::poll(gpointer self) {
  auto* tracker = static_cast<drag_tracker*>(self);
  // Called before the button is checked, so the tick that finds it released still reports where
  // the window ended up.
  tracker->on_poll_();
  if (held(tracker->pointer_)) return G_SOURCE_CONTINUE;
  return G_SOURCE_REMOVE;
}

}  // namespace lumo::gtk
