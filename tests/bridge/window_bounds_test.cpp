/*
 * Checks the largest size and the range of corners a window may be given on a set of monitors.
 */
#include "bridge/window_bounds.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace lumo::bridge {
namespace {

monitor_info monitor(int x, int y, int width, int height) {
  return {"m", 1.0, {x, y}, {width, height}, {x, y}, {width, height}};
}

TEST(window_bounds, follow_the_desktop_within_the_window_systems_limits) {
  struct bounds_case {
    const char* name;
    std::vector<monitor_info> monitors;
    double scale;
    window_bounds expected;
  };
  // For the two side by side, the greatest width and height, 2560 and 1440, double to 5120 and
  // 2880. The desktop is 4480 wide and corners may lie one such width beyond it, from 0 - 4480 to
  // 4480 + 4480 = 8960. Scale 2 turns 2560 x 1600 into 1280 x 800 and so gives that monitor's
  // bounds. Results stay within 32767 either way: 2 x 20000 is cut to it, and an empty list gets
  // the limits themselves.
  for (const auto& [name, monitors, scale, expected] : std::vector<bounds_case>{
           {"no monitor known", {}, 1, {32767, 32767, -32767, 32767, -32767, 32767}},
           {"one monitor", {monitor(0, 0, 1280, 800)}, 1, {2560, 1600, -1280, 2560, -800, 1600}},
           {"one monitor at twice the scale",
            {monitor(0, 0, 2560, 1600)},
            2,
            {2560, 1600, -1280, 2560, -800, 1600}},
           {"two monitors side by side",
            {monitor(0, 0, 1920, 1080), monitor(1920, 0, 2560, 1440)},
            1,
            {5120, 2880, -4480, 8960, -1440, 2880}},
           {"a monitor left of the origin",
            {monitor(-1024, 0, 1024, 768), monitor(0, 0, 1280, 800)},
            1,
            {2560, 1600, -3328, 3584, -800, 1600}},
           {"monitors beyond the window system's reach",
            {monitor(0, 0, 20000, 20000)},
            1,
            {32767, 32767, -20000, 32767, -20000, 32767}},
       }) {
    SCOPED_TRACE(name);
    const window_bounds bounds = bounds_for(monitors, scale);
    EXPECT_EQ(bounds.most_width, expected.most_width);
    EXPECT_EQ(bounds.most_height, expected.most_height);
    EXPECT_EQ(bounds.least_x, expected.least_x);
    EXPECT_EQ(bounds.most_x, expected.most_x);
    EXPECT_EQ(bounds.least_y, expected.least_y);
    EXPECT_EQ(bounds.most_y, expected.most_y);
  }
}

}  // namespace
}  // namespace lumo::bridge
