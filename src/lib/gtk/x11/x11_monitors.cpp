/*
 * Asks RandR for the monitors first and turns to GDK when RandR gives no list; the window's
 * position comes from GTK alone and is scaled here.
 */
#include "gtk/x11/x11_monitors.hpp"

#include <utility>

#include "gtk/desktop/gdk_monitors.hpp"
#include "gtk/x11/randr_monitors.hpp"

namespace lumo::gtk {

bridge::physical_position window_physical_position(GtkWindow* window) {
  int x = 0;
  int y = 0;
  gtk_window_get_position(window, &x, &y);
  // GTK counts in logical pixels, so at scale 2 a window at (100, 50) gives (200, 100).
  int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window));
  return {x * scale, y * scale};
}

std::vector<bridge::monitor_info> list_monitors(GdkDisplay* display) {
  if (auto listed = read_randr_monitors(display)) return std::move(listed->monitors);
  return gdk_monitors(display);
}

std::optional<bridge::monitor_info> find_primary_monitor(GdkDisplay* display) {
  // As GDK does, the first monitor stands in for a primary one nobody chose.
  if (auto listed = read_randr_monitors(display)) {
    return listed->monitors[listed->primary.value_or(0)];
  }
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) return std::nullopt;
  return describe_monitor(monitor);
}

}  // namespace lumo::gtk
