#pragma once

#include <vector>

#include "bridge/window_services.hpp"

namespace lumo::bridge {

// The window system keeps window sides and coordinates in signed 16 bits.
inline constexpr double most_window_side = 32767;

// How many times the largest monitor's side a window may span: room for a panel taller than a
// small screen, far from the surfaces of gigabytes that a huge size makes the web view paint.
inline constexpr double monitors_per_window_side = 2;

// What the page may ask of its window, in logical pixels: sides from one pixel up to the most,
// and a top-left corner within a band of one desktop's width and height around the desktop.
struct window_bounds {
  double most_width = most_window_side;
  double most_height = most_window_side;
  double least_x = -most_window_side;
  double most_x = most_window_side;
  double least_y = -most_window_side;
  double most_y = most_window_side;
};

// The bounds on a desktop of these monitors (physical pixels) for a window of this scale
// factor; with no monitor known, only the window system's own limits.
window_bounds bounds_for(const std::vector<monitor_info>& monitors, double scale_factor);

}  // namespace lumo::bridge
