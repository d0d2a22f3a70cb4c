#include "bridge/permission_set.hpp"

#include <utility>

namespace lumo::bridge {

permission_set::permission_set(std::string window_label,
                               std::set<std::string, std::less<>> services)
    : window_label_(std::move(window_label)), services_(std::move(services)) {}

bool permission_set::admits(std::string_view window_label, std::string_view service) const {
  return window_label == window_label_ && services_.contains(service);
}

permission_set pet_permissions() {
  return permission_set(
      "pet", {"outer_position", "scale_factor", "available_monitors", "primary_monitor", "set_size",
              "set_position", "start_dragging", "close", "open_dialog", "autostart_enabled",
              "set_autostart", "show_sprite"});
}

}  // namespace lumo::bridge
