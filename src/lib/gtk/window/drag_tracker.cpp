/*
 * Hands a press in the web view over to the window manager as a window move, then polls until the
 * button is up. Starting a drag records the pointer device, sends the view a made-up release,
 * begins the move and sets a timer; the timer callback reads that same device.
 */
#include "gtk/window/drag_tracker.hpp"

#include <utility>

namespace lumo::gtk {
namespace {

// The move grab swallows the real button release, so the page would never hear the end
// of its press; it gets this one instead, just before the grab starts.
void release_button_in_view(GtkWidget* view, GdkDevice* pointer, int root_x, int root_y) {
  GdkWindow* target = gtk_widget_get_window(view);
  if (target == nullptr) return;
  int origin_x = 0;
  int origin_y = 0;
  gdk_window_get_origin(target, &origin_x, &origin_y);
  glib_ptr<GdkEvent, gdk_event_free> owned(gdk_event_new(GDK_BUTTON_RELEASE));
  GdkEvent* event = owned.get();
  // The event owns a reference to its window, which gdk_event_free drops, so one is taken here.
  event->button.window = GDK_WINDOW(g_object_ref(target));
  event->button.send_event = TRUE;
  event->button.time = GDK_CURRENT_TIME;
  // Event coordinates are relative to the window: a pointer at root x 500 over an origin of 420
  // gives 80.
  event->button.x = root_x - origin_x;
  event->button.y = root_y - origin_y;
  event->button.x_root = root_x;
  event->button.y_root = root_y;
  // The state tells what was held just before the event, so a release of button 1 still carries
  // its mask.
  event->button.state = GDK_BUTTON1_MASK;
  event->button.button = 1;
  gdk_event_set_device(event, pointer);
  gtk_main_do_event(event);
}

}  // namespace

drag_tracker::drag_tracker(std::function<void()> on_poll) : on_poll_(std::move(on_poll)) {}

bool drag_tracker::primary_button_held(GdkDevice* pointer) {
  GdkModifierType mask = static_cast<GdkModifierType>(0);
  GdkWindow* root = gdk_screen_get_root_window(gdk_screen_get_default());
  gdk_window_get_device_position(root, pointer, nullptr, nullptr, &mask);
  return (mask & GDK_BUTTON1_MASK) != 0;
}

void drag_tracker::start(GtkWindow* window, GtkWidget* view) {
  if (poll_source_.active()) return;
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(view));
  pointer_ = gdk_seat_get_pointer(seat);
  // If the button is already up, no move begins, as no release would be left to end it.
  if (pointer_ == nullptr || !primary_button_held(pointer_)) return;
  int root_x = 0;
  int root_y = 0;
  gdk_device_get_position(pointer_, nullptr, &root_x, &root_y);
  release_button_in_view(view, pointer_, root_x, root_y);
  gtk_window_begin_move_drag(window, 1, root_x, root_y, GDK_CURRENT_TIME);
  poll_source_ = source_guard(g_timeout_add(poll_interval_ms, poll, this));
}

gboolean drag_tracker::poll(gpointer self) {
  auto* tracker = static_cast<drag_tracker*>(self);
  // Called before the button is checked, so the callback also runs on the tick that finds the
  // button released.
  tracker->on_poll_();
  if (primary_button_held(tracker->pointer_)) return G_SOURCE_CONTINUE;
  return G_SOURCE_REMOVE;
}

}  // namespace lumo::gtk
