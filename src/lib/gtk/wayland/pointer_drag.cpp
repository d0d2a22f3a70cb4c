#include "gtk/wayland/pointer_drag.hpp"

#include <cmath>
#include <utility>

#include "gtk/window/press_release.hpp"

namespace lumo::gtk {

pointer_drag::pointer_drag(std::function<void(int, int, double, double)> follow,
                           std::function<void()> ended)
    : follow_(std::move(follow)), ended_(std::move(ended)) {}

void pointer_drag::start(GtkWindow* window, GtkWidget* view) {
  if (running_) return;
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window));
  if (surface == nullptr) return;
  GdkDevice* pointer =
      gdk_seat_get_pointer(gdk_display_get_default_seat(gtk_widget_get_display(view)));
  if (pointer == nullptr || !primary_button_held(surface, pointer)) return;
  window_ = window;
  pointer_ = pointer;
  gdk_window_get_device_position_double(surface, pointer_, &hold_x_, &hold_y_, nullptr);
  // Connected once: GTK keeps the press's implicit grab on the view, which gets every move and
  // the release, ahead of the web view's own handlers.
  if (view != view_) {
    view_ = view;
    motion_ = connect_signal(view, "motion-notify-event", G_CALLBACK(on_motion), this);
    release_ = connect_signal(view, "button-release-event", G_CALLBACK(on_release), this);
  }
  running_ = true;
  // The page's press ends here, as it does when a window manager takes a drag over.
  release_primary_in_view(view, pointer_);
}

void pointer_drag::follow_pointer() {
  double x = 0;
  double y = 0;
  gdk_window_get_device_position_double(gtk_widget_get_window(GTK_WIDGET(window_)), pointer_, &x,
                                        &y, nullptr);
  follow_(static_cast<int>(std::lround(x - hold_x_)), static_cast<int>(std::lround(y - hold_y_)), x,
          y);
}

// The page hears nothing of the pointer while the window follows it.
gboolean pointer_drag::on_motion(GtkWidget*, GdkEventMotion*, gpointer self) {
  auto* drag = static_cast<pointer_drag*>(self);
  if (!drag->running_) return FALSE;
  drag->follow_pointer();
  return TRUE;
}

// The page had its release as the drag began; the real one ends the drag. Its position is not
// followed: sway counts it, and the moves after it, from where the window stands now.
gboolean pointer_drag::on_release(GtkWidget*, GdkEventButton* event, gpointer self) {
  auto* drag = static_cast<pointer_drag*>(self);
  if (!drag->running_ || event->button != 1 || event->send_event) return FALSE;
  drag->running_ = false;
  drag->ended_();
  return TRUE;
}

}  // namespace lumo::gtk
