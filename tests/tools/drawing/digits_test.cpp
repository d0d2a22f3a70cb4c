/*
 * Checks seven-segment figures by painting numbers and reading the alpha at the middle of each
 * segment. One test compares all ten figures with their expected segments, the other checks the
 * spacing of two figures.
 */
#include "drawing/digits.hpp"

#include <gtest/gtest.h>

#include <string>

namespace lumo::drawing {
namespace {

constexpr int side = 64;
constexpr float height = 40;

// Which of the seven segments of a figure drawn at (8, 8) are painted, read at their middles.
std::string lit_segments(unsigned figure) {
  canvas picture(side, side);
  paint_number(picture, figure, {8, 8}, height, hex(0x000000));
  const image drawn = picture.to_image();
  // The figure is 40 * 0.55 = 22 wide. The points run top, upper right, lower right, bottom, lower
  // left, upper left, middle, and the 2 moves a point off the outline into the stroke. The upper
  // right one is (20, 10), so pixel (28, 18).
  const float w = height * 0.55f;
  const vec2 middles[] = {{w / 2, 2},          {w - 2, height / 4}, {w - 2, height * 3 / 4},
                          {w / 2, height - 2}, {2, height * 3 / 4}, {2, height / 4},
                          {w / 2, height / 2}};
  std::string segments;
  for (int s = 0; s < 7; ++s) {
    const vec2 at = vec2{8, 8} + middles[s];
    if (drawn.pixel(static_cast<int>(at.x), static_cast<int>(at.y))[3] == 255) {
      segments.push_back(static_cast<char>('a' + s));
    }
  }
  return segments;
}

TEST(digits, light_the_segments_of_each_figure) {
  // Indexed by figure, with letters in rising order, since lit_segments() adds them that way.
  const char* expected[] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                            "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
  for (unsigned figure = 0; figure < 10; ++figure) {
    EXPECT_EQ(lit_segments(figure), expected[figure]) << figure;
  }
}

TEST(digits, set_the_figures_of_a_number_side_by_side) {
  canvas picture(side, side);
  paint_number(picture, 11, {0, 0}, 20, hex(0x000000));
  const image drawn = picture.to_image();
  // The right-hand strokes of both ones, and nothing between them.
  EXPECT_EQ(drawn.pixel(9, 5)[3], 255);
  // The strokes are 25 - 9 = 16 pixels apart, and pixel 17 below lies midway between them.
  EXPECT_EQ(drawn.pixel(25, 5)[3], 255);
  EXPECT_EQ(drawn.pixel(17, 5)[3], 0);
}

}  // namespace
}  // namespace lumo::drawing
