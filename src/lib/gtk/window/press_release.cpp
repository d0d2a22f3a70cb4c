/*
 * Sends a widget a made-up release of the primary button at the pointer's present position, and
 * tells whether that button is held. Both read the pointer device afresh on each call and keep no
 * state.
 */
#include "gtk/window/press_release.hpp"

#include "gtk/glib_ownership.hpp"

namespace lumo::gtk {

void release_primary_in_view(GtkWidget* view, GdkDevice* pointer) {
  GdkWindow* target = gtk_widget_get_window(view);
  // A widget has no GdkWindow until it is realized, and then there is nothing to send to.
  if (target == nullptr) return;
  double x = 0;
  double y = 0;
  // Asked relative to the target window, so no origin needs subtracting and fractions of a pixel
  // are kept.
  gdk_window_get_device_position_double(target, pointer, &x, &y, nullptr);
  double root_x = 0;
  double root_y = 0;
  gdk_device_get_position_double(pointer, nullptr, &root_x, &root_y);
  glib_ptr<GdkEvent, gdk_event_free> owned(gdk_event_new(GDK_BUTTON_RELEASE));
  GdkEvent* event = owned.get();
  event->button.window = GDK_WINDOW(g_object_ref(target));
  event->button.send_event = TRUE;
  event->button.time = GDK_CURRENT_TIME;
  event->button.x = x;
  event->button.y = y;
  event->button.x_root = root_x;
  event->button.y_root = root_y;
  event->button.state = GDK_BUTTON1_MASK;
  event->button.button = 1;
  gdk_event_set_device(event, pointer);
  gtk_main_do_event(event);
}

bool primary_button_held(GdkWindow* window, GdkDevice* pointer) {
  GdkModifierType mask = static_cast<GdkModifierType>(0);
  gdk_window_get_device_position(window, pointer, nullptr, nullptr, &mask);
  return (mask & GDK_BUTTON1_MASK) != 0;
}

}  // namespace lumo::gtk
