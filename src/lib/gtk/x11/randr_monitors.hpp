#pragma once

#include <optional>
#include <vector>

#include "bridge/window_services.hpp"
#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

// The monitors X's RandR 1.5 lists, in physical pixels, the primary one marked by its index.
// GDK 3 leaves out a monitor that no output drives, which is how one wide screen is split in
// two (`xrandr --setmonitor … none`); the window manager places windows on it all the same,
// so the pet's walks and panel must know it too. None when the display does not speak RandR
// 1.5, or lists no monitor.
struct randr_monitor_list {
  std::vector<bridge::monitor_info> monitors;
  std::optional<std::size_t> primary;
};

std::optional<randr_monitor_list> read_randr_monitors(GdkDisplay* display);

}  // namespace lumo::gtk
