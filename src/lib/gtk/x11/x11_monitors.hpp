#pragma once

#include <optional>
#include <vector>

#include "bridge/window_services.hpp"
#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

// Where an X11 window stands and which monitors there are, physical pixels: RandR's list where
// the server speaks it (it knows monitors GDK leaves out), GDK's otherwise.
bridge::physical_position window_physical_position(GtkWindow* window);
std::vector<bridge::monitor_info> list_monitors(GdkDisplay* display);
std::optional<bridge::monitor_info> find_primary_monitor(GdkDisplay* display);

}  // namespace lumo::gtk
