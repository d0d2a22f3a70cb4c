#pragma once

#include <optional>
#include <vector>

#include "bridge/window_services.hpp"
#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

// GTK speaks logical pixels with an integer scale; the page hears physical positions.
// These are the only conversions between the two.
bridge::physical_position window_physical_position(GtkWindow* window);
std::vector<bridge::monitor_info> list_monitors(GdkDisplay* display);
std::optional<bridge::monitor_info> find_primary_monitor(GdkDisplay* display);

// Moves a window whose centre lies on no monitor to just inside the nearest one.
void keep_on_a_monitor(GtkWindow* window);

}  // namespace lumo::gtk
