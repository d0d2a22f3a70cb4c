/*
 * Translates GDK's monitors into the bridge's description. Both lookups go through
 * describe_monitor, so the list and the primary monitor use the same units.
 */
#include "gtk/desktop/gdk_monitors.hpp"

namespace lumo::gtk {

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
  // Position and size are both multiplied by this monitor's own scale: a 1280x720 area at 1280,0
  // with scale 2 becomes 2560x1440 at 2560,0.
  info.position = {area.x * scale, area.y * scale};
  info.size = {area.width * scale, area.height * scale};
  info.work_area_position = {work.x * scale, work.y * scale};
  info.work_area_size = {work.width * scale, work.height * scale};
  return info;
}

std::vector<bridge::monitor_info> gdk_monitors(GdkDisplay* display) {
  std::vector<bridge::monitor_info> monitors;
  int count = gdk_display_get_n_monitors(display);
  for (int i = 0; i < count; ++i) {
    monitors.push_back(describe_monitor(gdk_display_get_monitor(display, i)));
  }
  return monitors;
}

std::optional<bridge::monitor_info> gdk_primary_monitor(GdkDisplay* display) {
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  // GDK gives null when no monitor is marked primary; the count is checked first, so a display
  // without monitors ends in nullopt.
  if (monitor == nullptr && gdk_display_get_n_monitors(display) > 0) {
    monitor = gdk_display_get_monitor(display, 0);
  }
  if (monitor == nullptr) return std::nullopt;
  return describe_monitor(monitor);
}

}  // namespace lumo::gtk
