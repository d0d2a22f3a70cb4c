#include "sprite/drop_shadow.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace lumo::sprite {
namespace {

std::uint32_t alpha_of(std::uint32_t pixel) { return pixel >> 24; }

// A frame of `side` pixels, transparent but for an opaque red square in its middle.
argb_image square_frame(int side, int square) {
  argb_image frame{side, side, std::vector<std::uint32_t>(side * side, 0)};
  const int from = (side - square) / 2;
  for (int y = from; y < from + square; ++y) {
    for (int x = from; x < from + square; ++x) frame.pixels[y * side + x] = 0xFFFF0000u;
  }
  return frame;
}

std::uint32_t at(const argb_image& image, int x, int y) {
  return image.pixels[y * image.width + x];
}

class drop_shadow_test : public testing::TestWithParam<int> {};

TEST_P(drop_shadow_test, casts_a_soft_shadow_below_the_opaque_pixels_and_keeps_them) {
  const int scale = GetParam();
  const int side = 160 * scale;
  const argb_image frame = square_frame(side, 40 * scale);
  const argb_image baked = bake_drop_shadow(frame, normal_shadow, scale);
  const int margin = shadow_margin * scale;
  ASSERT_EQ(baked.width, side + 2 * margin);
  ASSERT_EQ(baked.height, side + 2 * margin);

  const int centre = margin + side / 2;
  // The opaque square is drawn unchanged over its shadow.
  EXPECT_EQ(at(baked, centre, centre), 0xFFFF0000u);
  // Below the square the shadow shows: 8 px down it is about half of the 20 % at the square's edge.
  const int edge = margin + (side + 40 * scale) / 2;
  const std::uint32_t below = at(baked, centre, edge + 8 * scale - 1);
  EXPECT_NEAR(alpha_of(below), 0.20 * 255 * 0.5, 6);
  // It has the shadow's colour, rgb(11, 22, 15), premultiplied.
  const double shade = alpha_of(below) / 255.0;
  EXPECT_NEAR((below >> 16) & 0xFF, 11 * shade, 1);
  EXPECT_NEAR((below >> 8) & 0xFF, 22 * shade, 1);
  EXPECT_NEAR(below & 0xFF, 15 * shade, 1);
  // The shadow is offset downwards only: it reaches further below than above, the same left and
  // right.
  const int above_edge = margin + (side - 40 * scale) / 2;
  EXPECT_GT(alpha_of(at(baked, centre, edge + 20 * scale)),
            alpha_of(at(baked, centre, above_edge - 20 * scale)));
  EXPECT_EQ(alpha_of(at(baked, centre - 40 * scale, centre + 8 * scale)),
            alpha_of(at(baked, centre + 40 * scale - 1, centre + 8 * scale)));
  // Three deviations out it has faded away, well inside the margin.
  EXPECT_EQ(alpha_of(at(baked, centre, edge + 8 * scale + 31 * scale)), 0u);
}

TEST_P(drop_shadow_test, the_sleeping_shadow_is_softer_and_darker) {
  const int scale = GetParam();
  const argb_image frame = square_frame(160 * scale, 40 * scale);
  const argb_image normal = bake_drop_shadow(frame, normal_shadow, scale);
  const argb_image sleeping = bake_drop_shadow(frame, sleeping_shadow, scale);
  const int margin = shadow_margin * scale;
  const int centre = margin + 80 * scale;
  const int edge = margin + 100 * scale;
  // Under the square, where the blur has not yet spread, the sleeping shadow is darker ...
  EXPECT_GT(alpha_of(at(sleeping, centre, edge + 2 * scale)),
            alpha_of(at(normal, centre, edge + 2 * scale)));
  // ... and far out it reaches further.
  EXPECT_GT(alpha_of(at(sleeping, centre, edge + 8 * scale + 18 * scale)),
            alpha_of(at(normal, centre, edge + 8 * scale + 18 * scale)));
}

INSTANTIATE_TEST_SUITE_P(scales, drop_shadow_test, testing::Values(1, 2));

// A pet drawn at another size casts the shadow the same picture would at that size: its margin,
// offset and blur all scale, also by fractions.
TEST(drop_shadow_of_a_resized_pet, scales_the_margin_the_offset_and_the_blur) {
  struct sized {
    double scale;
    int margin;
  };
  for (const sized pet : {sized{0.5, 24}, sized{0.75, 36}, sized{1.25, 60}, sized{3.0, 144}}) {
    SCOPED_TRACE(pet.scale);
    const int side = static_cast<int>(160 * pet.scale);
    const int square = static_cast<int>(40 * pet.scale);
    const argb_image baked = bake_drop_shadow(square_frame(side, square), normal_shadow, pet.scale);
    EXPECT_EQ(shadow_margin_pixels(pet.scale), pet.margin);
    ASSERT_EQ(baked.width, side + 2 * pet.margin);
    const int centre = pet.margin + side / 2;
    const int edge = pet.margin + (side + square) / 2;
    // At the edge of the square moved down by the scaled offset, about half of the 20 %.
    const int offset = static_cast<int>(8 * pet.scale);
    EXPECT_NEAR(alpha_of(at(baked, centre, edge + offset - 1)), 0.20 * 255 * 0.5, 8);
    // Faded out three scaled deviations further, inside the scaled margin.
    EXPECT_EQ(alpha_of(at(baked, centre, edge + offset + static_cast<int>(31 * pet.scale))), 0u);
  }
}

}  // namespace
}  // namespace lumo::sprite
