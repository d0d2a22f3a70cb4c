/*
 * Reads the monitor list from RandR and fills in what RandR does not tell, the scale and the work
 * area, from GDK. RandR's positions and sizes are physical pixels already, while GDK's are
 * multiplied by the scale before they are compared or stored. A failed step or an empty list gives
 * nullopt, so a returned list holds at least one monitor.
 */
#include "gtk/x11/randr_monitors.hpp"

#include <X11/extensions/Xrandr.h>
#include <gdk/gdkx.h>

namespace lumo::gtk {
namespace {

// The extension must be found before its version is asked for. Version 1.4 fails the test, while
// 1.5 and 2.0 pass, the latter by its major number alone.
bool speaks_randr_1_5(Display* display) {
  int event_base = 0;
  int error_base = 0;
  int major = 0;
  int minor = 0;
  return XRRQueryExtension(display, &event_base, &error_base) &&
         XRRQueryVersion(display, &major, &minor) && (major > 1 || (major == 1 && minor >= 5));
}

// GDK's own work area where GDK knows a monitor of the same place and size; the whole monitor
// otherwise, which is all the window manager could reserve on it anyway.
void set_work_area(GdkDisplay* display, int scale, bridge::monitor_info& info) {
  info.work_area_position = info.position;
  info.work_area_size = info.size;
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    GdkMonitor* known = gdk_display_get_monitor(display, i);
    GdkRectangle area;
    gdk_monitor_get_geometry(known, &area);
    // With a scale of 2, a GDK monitor of 1920x1080 at (1920, 0) matches a RandR one of 3840x2160
    // at (3840, 0).
    if (area.x * scale != info.position.x || area.y * scale != info.position.y ||
        area.width * scale != info.size.width || area.height * scale != info.size.height) {
      continue;
    }
    GdkRectangle work;
    gdk_monitor_get_workarea(known, &work);
    info.work_area_position = {work.x * scale, work.y * scale};
    info.work_area_size = {work.width * scale, work.height * scale};
    return;
  }
}

}  // namespace

std::optional<randr_monitor_list> read_randr_monitors(GdkDisplay* display) {
  // An empty GDK list has to be ruled out here, because monitor 0 is asked for the scale below.
  if (!GDK_IS_X11_DISPLAY(display) || gdk_display_get_n_monitors(display) == 0) {
    return std::nullopt;
  }
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  if (!speaks_randr_1_5(xdisplay)) return std::nullopt;
  // GDK 3 on X11 has one scale for every monitor.
  const int scale = gdk_monitor_get_scale_factor(gdk_display_get_monitor(display, 0));
  int count = 0;
  XRRMonitorInfo* listed = XRRGetMonitors(xdisplay, DefaultRootWindow(xdisplay), True, &count);
  if (listed == nullptr) return std::nullopt;
  randr_monitor_list found;
  for (int i = 0; i < count; ++i) {
    const XRRMonitorInfo& monitor = listed[i];
    bridge::monitor_info info;
    if (char* name = XGetAtomName(xdisplay, monitor.name)) {
      info.name = name;
      XFree(name);
    }
    info.scale_factor = scale;
    info.position = {monitor.x, monitor.y};
    info.size = {monitor.width, monitor.height};
    set_work_area(display, scale, info);
    // Taken before the push, the size is the index this monitor is about to get. The first one
    // marked primary wins.
    if (monitor.primary && !found.primary) found.primary = found.monitors.size();
    found.monitors.push_back(std::move(info));
  }
  XRRFreeMonitors(listed);
  if (found.monitors.empty()) return std::nullopt;
  return found;
}

}  // namespace lumo::gtk
