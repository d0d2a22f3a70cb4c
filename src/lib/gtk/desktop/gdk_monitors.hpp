#pragma once

#include <optional>
#include <vector>

#include "bridge/window_services.hpp"
#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

// The monitors as GDK knows them, in physical pixels: GTK speaks logical pixels with an integer
// scale, the page hears physical ones.
bridge::monitor_info describe_monitor(GdkMonitor* monitor);
std::vector<bridge::monitor_info> gdk_monitors(GdkDisplay* display);
// As GDK does, the first monitor stands in for a primary one nobody chose.
std::optional<bridge::monitor_info> gdk_primary_monitor(GdkDisplay* display);

}  // namespace lumo::gtk
