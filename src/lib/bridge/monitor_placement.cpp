/*
 * Finds which monitor holds a point, and moves a window whose centre lies on no monitor onto the
 * nearest one. Distances are taken from the window's centre, while the corner is what gets clamped
 * and returned.
 */
#include "bridge/monitor_placement.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumo::bridge {
namespace {

// The far edges are excluded: a monitor at 0 with width 1920 holds 0 to 1919, and 1920 belongs to
// a neighbour starting there.
bool holds(const monitor_info& m, long x, long y) {
  return m.position.x <= x && x < m.position.x + m.size.width && m.position.y <= y &&
         y < m.position.y + m.size.height;
}

// Squared distance from a point to the monitor's rectangle; 0 inside it.
double distance_squared(const monitor_info& m, long x, long y) {
  // For that same monitor x = 2000 gives 81, counted from its last column 1919; between the edges
  // the 0 wins.
  const double dx = std::max({0L, m.position.x - x, x - (m.position.x + m.size.width - 1L)});
  const double dy = std::max({0L, m.position.y - y, y - (m.position.y + m.size.height - 1L)});
  return dx * dx + dy * dy;
}

// Keeps a side of `length` within [start + margin, start + extent - margin]; against the start
// when it does not fit.
int clamp_into(int at, int length, int start, int extent, int margin) {
  const int least = start + margin;
  const int most = start + extent - margin - length;
  // With start 0, extent 1920, margin 10 and length 200 the range is 10 to 1710, so 1800 becomes
  // 1710. std::clamp needs least <= most, hence the test first.
  return most < least ? least : std::clamp(at, least, most);
}

}  // namespace

std::optional<physical_position> place_on_a_monitor(physical_position corner, physical_size size,
                                                    const std::vector<monitor_info>& monitors) {
  const long centre_x = corner.x + size.width / 2;
  const long centre_y = corner.y + size.height / 2;
  // No value means there is nothing to move; returning on an empty list also guarantees that
  // front() below has an element.
  if (monitors.empty() ||
      std::ranges::any_of(monitors, [&](const auto& m) { return holds(m, centre_x, centre_y); })) {
    return std::nullopt;
  }
  const monitor_info* nearest = &monitors.front();
  double best = std::numeric_limits<double>::infinity();
  for (const monitor_info& m : monitors) {
    // The strict comparison lets the earlier monitor win a tie.
    if (double d = distance_squared(m, centre_x, centre_y); d < best) {
      best = d;
      nearest = &m;
    }
  }
  const int margin = static_cast<int>(std::lround(monitor_margin * nearest->scale_factor));
  return physical_position{
      clamp_into(corner.x, size.width, nearest->position.x, nearest->size.width, margin),
      clamp_into(corner.y, size.height, nearest->position.y, nearest->size.height, margin)};
}

std::optional<std::size_t> monitor_at(const std::vector<monitor_info>& monitors, long x, long y) {
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    if (holds(monitors[i], x, y)) return i;
  }
  return std::nullopt;
}

}  // namespace lumo::bridge
