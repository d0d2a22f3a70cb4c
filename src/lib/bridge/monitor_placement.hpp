#pragma once

#include <optional>
#include <vector>

#include "bridge/window_services.hpp"

namespace lumo::bridge {

// The least room, in logical pixels, kept between a window brought back onto a monitor and
// that monitor's edges.
inline constexpr int monitor_margin = 8;

// Where a window whose centre lies on no monitor (its monitor was removed, or it was left off
// every screen) goes: `monitor_margin` inside the monitor nearest that centre. Nothing when the
// centre is on a monitor already, or there is no monitor. Physical pixels throughout.
std::optional<physical_position> place_on_a_monitor(physical_position corner, physical_size size,
                                                    const std::vector<monitor_info>& monitors);

// The place in the list of the first monitor that holds a point, physical pixels, as the page's
// walks count it; nothing when the point lies on none.
std::optional<std::size_t> monitor_at(const std::vector<monitor_info>& monitors, long x, long y);

}  // namespace lumo::bridge
