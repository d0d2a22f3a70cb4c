/*
 * Draws dots into transparent frames, asks input_mask_of for the area that takes the pointer, and
 * compares it cell by cell with an area worked out independently. Dots are given in physical
 * pixels and the mask in logical cells, which differ by the case's scale. The rectangles are
 * flattened into sets of cells, so the tests fix the area covered and not how it is cut up.
 */
#include "sprite/input_mask.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace lumo::sprite {
namespace {

using cell = std::pair<int, int>;

// Position in physical pixels of the frame, fully opaque unless an alpha is given.
struct dot {
  int x = 0;
  int y = 0;
  std::uint32_t alpha = 255;
};

// A frame of `side` physical pixels, transparent but for the dots, in a colour that has nothing
// to do with whether they count.
argb_image frame_with(int side, const std::vector<dot>& dots) {
  argb_image frame{side, side, std::vector<std::uint32_t>(std::size_t(side) * side, 0)};
  // The shift binds tighter than the OR, so alpha lands in the top byte above the fixed colour.
  for (const dot& d : dots) frame.pixels[std::size_t(d.y) * side + d.x] = d.alpha << 24 | 0x102030u;
  return frame;
}

// Every cell the rectangles cover; a cell covered twice fails the test, since the window
// system would get the same area twice.
std::set<cell> cells_of(const std::vector<box_rectangle>& rectangles) {
  std::set<cell> cells;
  for (const box_rectangle& r : rectangles) {
    // An empty rectangle would add no cells and so slip past the set comparison; it has to be
    // caught here.
    EXPECT_GT(r.width, 0);
    EXPECT_GT(r.height, 0);
    for (int y = r.y; y < r.y + r.height; ++y) {
      for (int x = r.x; x < r.x + r.width; ++x) {
        EXPECT_TRUE(cells.insert({x, y}).second) << "cell " << x << "," << y << " twice";
      }
    }
  }
  return cells;
}

// The square of cells within `input_grow_px` of each centre.
std::set<cell> grown_around(const std::vector<cell>& centres) {
  std::set<cell> cells;
  for (auto [cx, cy] : centres) {
    // Nothing is clipped to the box: a dot at (0, 11) in a box of 12 gives cells with negative x
    // and with y above 11, and the mask must have them too.
    for (int y = cy - input_grow_px; y <= cy + input_grow_px; ++y) {
      for (int x = cx - input_grow_px; x <= cx + input_grow_px; ++x) cells.insert({x, y});
    }
  }
  return cells;
}

struct mask_case {
  // Becomes the test's name suffix, so it must be unique and hold only letters, digits and
  // underscores.
  std::string name;
  int box_side;
  int scale;
  std::vector<std::vector<dot>> frames;
  // The logical cells that take the pointer before growing.
  std::vector<cell> covered;
};

class input_mask_test : public testing::TestWithParam<mask_case> {};

TEST_P(input_mask_test, covers_the_grown_union_of_the_frames_and_its_mirror) {
  const mask_case& c = GetParam();
  std::vector<argb_image> frames;
  for (const auto& dots : c.frames) frames.push_back(frame_with(c.box_side * c.scale, dots));

  const input_mask mask = input_mask_of(frames, c.box_side, c.scale);

  const std::set<cell> expected = grown_around(c.covered);
  EXPECT_EQ(cells_of(mask.plain), expected);
  std::set<cell> mirrored_expected;
  // Cell x swaps with box_side - 1 - x: in a box of 30, column 2 becomes 27. Cells grown past the
  // left edge end up past the right one.
  for (auto [x, y] : expected) mirrored_expected.insert({c.box_side - 1 - x, y});
  EXPECT_EQ(cells_of(mask.mirrored), mirrored_expected);
}

// Frame i has one dot on a 4 by 4 grid with steps of 10, so frame 5 has it at (14, 14). A mask
// that skipped any frame would lack that frame's dot.
std::vector<std::vector<dot>> sixteen_frames_each_with_its_own_dot() {
  std::vector<std::vector<dot>> frames;
  for (int i = 0; i < 16; ++i) frames.push_back({{4 + (i % 4) * 10, 4 + (i / 4) * 10}});
  return frames;
}

// Repeats the grid formula above; change both together.
std::vector<cell> the_sixteen_dots() {
  std::vector<cell> dots;
  for (int i = 0; i < 16; ++i) dots.push_back({4 + (i % 4) * 10, 4 + (i / 4) * 10});
  return dots;
}

// At scale 2 the frame is 24 pixels wide for a box of 12, and physical (5, 3) falls in logical
// cell (2, 1), (20, 21) in (10, 10).
INSTANTIATE_TEST_SUITE_P(
    cases, input_mask_test,
    testing::Values(mask_case{"nothing_drawn_takes_nothing", 12, 1, {{}}, {}},
                    mask_case{"alpha_at_the_threshold_stays_through_and_above_it_counts",
                              20,
                              1,
                              {{{3, 3, input_alpha_threshold}, {15, 9, input_alpha_threshold + 1}}},
                              {{15, 9}}},
                    mask_case{
                        "a_dot_near_the_edge_grows_past_the_box", 12, 1, {{{0, 11}}}, {{0, 11}}},
                    mask_case{"an_off_centre_shape_shows_the_mirror",
                              30,
                              1,
                              {{{2, 5}, {3, 5}, {4, 5}, {2, 6}, {2, 20}}},
                              {{2, 5}, {3, 5}, {4, 5}, {2, 6}, {2, 20}}},
                    mask_case{"the_union_over_sixteen_frames", 40, 1,
                              sixteen_frames_each_with_its_own_dot(), the_sixteen_dots()},
                    mask_case{"one_physical_pixel_at_scale_two_covers_its_logical_pixel",
                              12,
                              2,
                              {{{5, 3}}, {{20, 21, 200}}},
                              {{2, 1}, {10, 10}}}),
    [](const testing::TestParamInfo<mask_case>& info) { return info.param.name; });

}  // namespace
}  // namespace lumo::sprite
