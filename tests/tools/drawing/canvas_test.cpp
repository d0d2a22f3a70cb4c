/*
 * Checks the canvas by painting shapes on a 64 x 64 picture and reading single pixels back as RGBA
 * bytes. The first tests cover the blank state, rim blending, painting in layers and clipping at
 * the border. A parameterized test then takes each kind of shape with one pixel inside and one
 * outside, and compares the painted result with the shape's own distance function.
 */
#include "drawing/canvas.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numbers>
#include <ostream>
#include <string>

namespace lumo::drawing {
namespace {

constexpr int side = 64;

std::array<std::uint8_t, 4> pixel_at(const std::vector<std::uint8_t>& rgba, int x, int y) {
  // Rows run one after another, four bytes a pixel: (2, 1) starts at (64 + 2) * 4 = 264. It holds
  // just for pictures `side` wide.
  const auto at = static_cast<std::size_t>(y * side + x) * 4;
  return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

std::uint8_t alpha_at(const canvas& c, int x, int y) { return pixel_at(c.to_rgba8(), x, y)[3]; }

TEST(canvas, starts_fully_transparent) {
  const canvas c(side, side);
  const auto bytes = c.to_rgba8();
  ASSERT_EQ(bytes.size(), static_cast<std::size_t>(side * side * 4));
  EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(canvas, paints_opaque_inside_clear_outside_and_blends_the_rim) {
  canvas c(side, side);
  c.paint(ellipse_shape({32, 32}, {10.5f, 10.5f}), hex(0x336699));
  EXPECT_EQ(pixel_at(c.to_rgba8(), 32, 32), (std::array<std::uint8_t, 4>{0x33, 0x66, 0x99, 255}));
  EXPECT_EQ(alpha_at(c, 32, 20), 0);
  // The circle's right edge is at 32 + 10.5 = 42.5, halfway through pixel 42, so its alpha should
  // be near 128. The wide bounds leave room for how coverage is estimated.
  EXPECT_EQ(alpha_at(c, 50, 32), 0);
  // The rim pixel straddles the edge: neither empty nor solid.
  const std::uint8_t rim = alpha_at(c, 42, 32);
  EXPECT_GT(rim, 60);
  EXPECT_LT(rim, 200);
}

TEST(canvas, paints_over_what_is_there) {
  canvas c(side, side);
  c.paint(ellipse_shape({32, 32}, {10, 10}), hex(0x0000ff));
  c.paint(ellipse_shape({32, 32}, {10, 10}), hex(0xff0000, 0.5f));
  // Half of 255 from each layer is 127.5, rounded to 128; the opaque layer below keeps alpha full.
  EXPECT_EQ(pixel_at(c.to_rgba8(), 32, 32), (std::array<std::uint8_t, 4>{128, 0, 128, 255}));

  canvas glass(side, side);
  glass.paint(ellipse_shape({32, 32}, {10, 10}), hex(0xff0000, 0.5f));
  glass.paint(ellipse_shape({32, 32}, {10, 10}), hex(0xff0000, 0.5f));
  // Two half-opaque layers cover 0.5 + 0.5 * 0.5 = 0.75, and 0.75 * 255 rounds to 191. The red
  // stays at 255: colour is not scaled by alpha in the bytes.
  EXPECT_EQ(pixel_at(glass.to_rgba8(), 32, 32), (std::array<std::uint8_t, 4>{255, 0, 0, 191}));
}

TEST(canvas, keeps_shapes_that_reach_past_the_edge_inside_the_picture) {
  canvas c(side, side);
  c.paint(ellipse_shape({0, 0}, {20, 20}), hex(0xffffff));
  EXPECT_EQ(alpha_at(c, 0, 0), 255);
  EXPECT_EQ(alpha_at(c, side - 1, side - 1), 0);
}

// `inside` and `outside` name pixels by their top-left corner. `name` becomes part of the test's
// name, so it must be unique and made of letters, digits and underscores.
struct coverage_case {
  std::string name;
  shape region;
  vec2 inside;
  vec2 outside;
};

void PrintTo(const coverage_case& c, std::ostream* out) { *out << c.name; }

class shape_coverage : public testing::TestWithParam<coverage_case> {};

TEST_P(shape_coverage, covers_the_inside_point_and_not_the_outside_one) {
  const coverage_case& c = GetParam();
  canvas picture(side, side);
  picture.paint(c.region, hex(0xffffff));
  EXPECT_EQ(alpha_at(picture, static_cast<int>(c.inside.x), static_cast<int>(c.inside.y)), 255);
  EXPECT_EQ(alpha_at(picture, static_cast<int>(c.outside.x), static_cast<int>(c.outside.y)), 0);
  // The distance is negative inside the shape. Half a pixel is added to measure at the pixel's
  // centre.
  EXPECT_LT(c.region.distance(c.inside + vec2{0.5f, 0.5f}), 0);
  EXPECT_GT(c.region.distance(c.outside + vec2{0.5f, 0.5f}), 0);
}

const float quarter_turn = std::numbers::pi_v<float> / 2;

// Several points pin down what the arguments mean. The rectangle's right edge is x = 40: were 40 a
// width, the edge would be 48 and pixel 41 would be painted. The dot's 8 is a full width, as pixel
// 26, centred 6.5 away, must stay clear. The turned capsule ends at (32, 52), so a positive
// quarter turn takes +x to +y.
INSTANTIATE_TEST_SUITE_P(
    shapes, shape_coverage,
    testing::Values(
        coverage_case{"wide_ellipse", ellipse_shape({32, 32}, {20, 6}), {50, 32}, {32, 42}},
        coverage_case{"ellipse_turned_upright",
                      ellipse_shape({32, 32}, {20, 6}, quarter_turn),
                      {32, 50},
                      {50, 32}},
        coverage_case{"rectangle", rectangle_shape({8, 20, 40, 30}), {39, 21}, {41, 25}},
        coverage_case{"capsule", capsule_shape({10, 10}, {50, 10}, 4), {30, 12}, {30, 20}},
        coverage_case{"stroke_follows_each_segment",
                      stroke_shape({{10, 10}, {50, 10}, {50, 50}}, 6),
                      {50, 40},
                      {30, 30}},
        coverage_case{
            "single_point_stroke_is_a_dot", stroke_shape({{20, 20}}, 8), {20, 20}, {26, 20}},
        coverage_case{"shape_turned_about_a_pivot",
                      rotated(capsule_shape({32, 32}, {52, 32}, 3), {32, 32}, quarter_turn),
                      {32, 50},
                      {50, 32}},
        coverage_case{
            "intersection_keeps_the_overlap_only",
            intersected(ellipse_shape({24, 32}, {14, 14}), ellipse_shape({40, 32}, {14, 14})),
            {32, 32},
            {14, 32}}),
    [](const testing::TestParamInfo<coverage_case>& info) { return info.param.name; });

}  // namespace
}  // namespace lumo::drawing
