/*
 * Scales GDK's logical coordinates up to physical pixels, and physical ones back down when a
 * window has to be moved. Monitor queries try RandR first and turn to GDK's own monitors only when
 * that yields nothing. The step that keeps a window on a monitor builds on both: it compares the
 * window's physical rectangle with the monitor list and moves the window only if a new place comes
 * back.
 */
#include "gtk/window/window_geometry.hpp"

#include <utility>

#include "bridge/monitor_placement.hpp"
#include "gtk/desktop/randr_monitors.hpp"

namespace lumo::gtk {
namespace {

// Position, size and work area are all multiplied by this monitor's own scale: at scale 2, a
// logical width of 1920 is given as 3840. A monitor without a model keeps the default name.
bridge::monitor_info describe_monitor(GdkMonitor* monitor) {
  int scale = gdk_monitor_get_scale_factor(monitor);
  GdkRectangle area;
  GdkRectangle work;
  gdk_monitor_get_geometry(monitor, &area);
  gdk_monitor_get_workarea(monitor, &work);
  const char* model = gdk_monitor_get_model(monitor);
  bridge::monitor_info info;
  if (model != nullptr) info.name = model;
  info.scale_factor = scale;
  info.position = {area.x * scale, area.y * scale};
  info.size = {area.width * scale, area.height * scale};
  info.work_area_position = {work.x * scale, work.y * scale};
  info.work_area_size = {work.width * scale, work.height * scale};
  return info;
}

}  // namespace

bridge::physical_position window_physical_position(GtkWindow* window) {
  int x = 0;
  int y = 0;
  gtk_window_get_position(window, &x, &y);
  int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window));
  return {x * scale, y * scale};
}

std::vector<bridge::monitor_info> list_monitors(GdkDisplay* display) {
  if (auto listed = read_randr_monitors(display)) return std::move(listed->monitors);
  std::vector<bridge::monitor_info> monitors;
  int count = gdk_display_get_n_monitors(display);
  for (int i = 0; i < count; ++i) {
    monitors.push_back(describe_monitor(gdk_display_get_monitor(display, i)));
  }
  return monitors;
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

void keep_on_a_monitor(GtkWindow* window) {
  GtkWidget* widget = GTK_WIDGET(window);
  const int scale = gtk_widget_get_scale_factor(widget);
  int width = 0;
  int height = 0;
  gtk_window_get_size(window, &width, &height);
  // The size is scaled like the position, so that the window and the monitors are compared in the
  // same physical pixels.
  auto placed =
      bridge::place_on_a_monitor(window_physical_position(window), {width * scale, height * scale},
                                 list_monitors(gtk_widget_get_display(widget)));
  // GTK moves windows in logical pixels, so the result is divided back, dropping any remainder:
  // 3841 at scale 2 becomes 1920.
  if (placed) gtk_window_move(window, placed->x / scale, placed->y / scale);
}

}  // namespace lumo::gtk
