/*
 * Turns the monitor layout into the limits on a window's size and position. One pass gathers the
 * desktop's outer edges and the largest monitor sides, which are then brought to logical pixels,
 * widened and cut to the 16-bit limits.
 */
#include "bridge/window_bounds.hpp"

#include <algorithm>
#include <cmath>

namespace lumo::bridge {

window_bounds bounds_for(const std::vector<monitor_info>& monitors, double scale_factor) {
  window_bounds bounds;
  if (monitors.empty()) return bounds;
  // A factor below 1, or NaN, counts as 1, so the divisions below never enlarge the desktop.
  const double scale = scale_factor >= 1 ? scale_factor : 1;
  double left = monitors.front().position.x, top = monitors.front().position.y;
  double right = left, bottom = top, widest = 0, tallest = 0;
  for (const monitor_info& monitor : monitors) {
    left = std::min<double>(left, monitor.position.x);
    top = std::min<double>(top, monitor.position.y);
    right = std::max<double>(right, monitor.position.x + monitor.size.width);
    bottom = std::max<double>(bottom, monitor.position.y + monitor.size.height);
    widest = std::max<double>(widest, monitor.size.width);
    tallest = std::max<double>(tallest, monitor.size.height);
  }
  left /= scale, top /= scale, right /= scale, bottom /= scale, widest /= scale, tallest /= scale;
  const double width = right - left, height = bottom - top;
  // Whole pixels, rounded inwards, so that a refusal names the bounds exactly.
  bounds.most_width =
      std::clamp(std::floor(widest * monitors_per_window_side), 1.0, most_window_side);
  bounds.most_height =
      std::clamp(std::floor(tallest * monitors_per_window_side), 1.0, most_window_side);
  // One 1920x1080 monitor at 0,0 with scale 2 is 960x540 logical: x runs from -960 to 1920, y from
  // -540 to 1080, and sides reach 1920 by 1080.
  bounds.least_x = std::max(std::ceil(left - width), -most_window_side);
  bounds.most_x = std::min(std::floor(right + width), most_window_side);
  bounds.least_y = std::max(std::ceil(top - height), -most_window_side);
  bounds.most_y = std::min(std::floor(bottom + height), most_window_side);
  return bounds;
}

}  // namespace lumo::bridge
