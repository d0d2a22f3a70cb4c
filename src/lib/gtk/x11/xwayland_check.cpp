/*
 * A non-empty Wayland display name settles the question; otherwise one monitor name starting with
 * XWAYLAND does, and unnamed monitors are passed over.
 */
#include "gtk/x11/xwayland_check.hpp"

#include <string_view>

namespace lumo::gtk {

bool on_xwayland(const std::vector<bridge::monitor_info>& monitors, const char* wayland_display) {
  if (wayland_display != nullptr && *wayland_display != '\0') return true;
  for (const bridge::monitor_info& monitor : monitors) {
    if (monitor.name && std::string_view(*monitor.name).starts_with("XWAYLAND")) return true;
  }
  return false;
}

}  // namespace lumo::gtk
