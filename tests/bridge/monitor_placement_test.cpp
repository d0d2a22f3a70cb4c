/*
 * Checks where a window goes when its monitors change and which monitor holds a given point. The
 * helper gives every monitor a work area equal to its full size, so no case depends on a panel
 * taking space. A window whose centre is still on some monitor gets no new corner, nor does one
 * with no monitors to go to; any other is brought inside the nearest monitor, a margin away from
 * the edge it lay beyond.
 */
#include "bridge/monitor_placement.hpp"

#include <gtest/gtest.h>

namespace lumo::bridge {
namespace {

monitor_info monitor(int x, int y, int width, int height, double scale = 1.0) {
  return {"m", scale, {x, y}, {width, height}, {x, y}, {width, height}};
}

TEST(monitor_placement, brings_a_window_off_every_monitor_just_inside_the_nearest) {
  // The left monitor of 1280 x 800 stays; the right one, 1024 x 768 at x 1280, was removed.
  const std::vector<monitor_info> left_only = {monitor(0, 0, 1280, 800)};
  const std::vector<monitor_info> two = {monitor(0, 0, 1280, 800), monitor(1280, 0, 1024, 768)};
  struct placement_case {
    const char* name;
    physical_position corner;
    physical_size size;
    std::vector<monitor_info> monitors;
    std::optional<physical_position> placed;
  };
  // The margin is 8 at scale 1, so the window of the removed monitor gets x = 1280 - 8 - 224 =
  // 1048 and keeps y 300, which already fits. Across the seam, the centre 1200 + 112 = 1312 lies
  // on the second monitor. A height of 900 cannot fit in 800, so the top edge wins and y is 8.
  const placement_case cases[] = {
      {"on a monitor stays", {600, 300}, {224, 224}, left_only, std::nullopt},
      {"across a seam, centre on one, stays", {1200, 100}, {224, 224}, two, std::nullopt},
      {"partly off, centre on, stays", {-100, 300}, {224, 224}, left_only, std::nullopt},
      {"on a removed monitor", {1700, 300}, {224, 224}, left_only, physical_position{1048, 300}},
      {"below every monitor", {400, 2000}, {224, 224}, left_only, physical_position{400, 568}},
      {"above and left", {-900, -700}, {224, 224}, left_only, physical_position{8, 8}},
      {"nearer the right monitor", {2000, 900}, {224, 224}, two, physical_position{2000, 536}},
      {"taller than the monitor", {1700, 0}, {260, 900}, left_only, physical_position{1012, 8}},
      {"no monitor at all", {1700, 300}, {224, 224}, {}, std::nullopt},
  };
  for (const placement_case& c : cases) {
    SCOPED_TRACE(c.name);
    auto placed = place_on_a_monitor(c.corner, c.size, c.monitors);
    ASSERT_EQ(placed.has_value(), c.placed.has_value());
    if (placed) {
      EXPECT_EQ(placed->x, c.placed->x);
      EXPECT_EQ(placed->y, c.placed->y);
    }
  }
}

TEST(monitor_placement, keeps_the_margin_in_the_monitors_own_pixels) {
  // At scale 2 the margin of 8 becomes 16 physical pixels.
  auto placed = place_on_a_monitor({5000, 100}, {448, 448}, {monitor(0, 0, 2560, 1600, 2.0)});
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->x, 2560 - 16 - 448);
  EXPECT_EQ(placed->y, 100);
}

TEST(monitor_placement, finds_the_first_monitor_that_holds_a_point_edges_included_on_the_left) {
  const std::vector<monitor_info> two = {monitor(0, 0, 1280, 800), monitor(1280, 0, 1024, 768)};
  struct point_case {
    const char* name;
    long x;
    long y;
    std::optional<std::size_t> found;
  };
  // Left and top edges belong to a monitor, right and bottom ones do not, so x 1280 is the
  // second's. The point 1500, 790 is within the first's 800 rows but below the second's 768.
  const point_case cases[] = {
      {"top-left corner of the first", 0, 0, 0},
      {"last pixel of the first", 1279, 799, 0},
      {"first pixel of the second", 1280, 0, 1},
      {"below the shorter second", 1500, 790, std::nullopt},
      {"left of every monitor", -1, 10, std::nullopt},
  };
  for (const point_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(monitor_at(two, c.x, c.y), c.found);
  }
  EXPECT_EQ(monitor_at({}, 0, 0), std::nullopt);
}

}  // namespace
}  // namespace lumo::bridge
