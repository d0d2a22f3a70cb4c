/*
 * Checks the pixels played_frames makes from a sheet: sixteen canvases in frame order, each with
 * its picture in the middle and the shadow around it. One test samples chosen points at scales 1
 * and 2, and the other checks how translucent colours are stored. Colours go in as 0xRRGGBBAA and
 * come out as premultiplied ARGB, so argb_of converts the expected values.
 */
#include "play/played_frames.hpp"

#include <gtest/gtest.h>

#include <array>

#include "author_fixture.hpp"

namespace lumo::tools {
namespace {

using testing::figure_from;

// Sixteen opaque colours, one per frame, as 0xRRGGBBAA.
std::array<std::uint32_t, 16> opaque_colours() {
  std::array<std::uint32_t, 16> colours;
  for (std::size_t k = 0; k < colours.size(); ++k) {
    // Red climbs from 10 to 235 and green falls from 250 to 70 over the sixteen frames, so both
    // stay within a byte and no two frames share a colour.
    colours[k] = static_cast<std::uint32_t>(k * 15 + 10) << 24 |
                 static_cast<std::uint32_t>(250 - k * 12) << 16 | 0x40u << 8 | 0xffu;
  }
  return colours;
}

// Moves alpha from the lowest byte to the highest: 0x0afa40ff becomes 0xff0afa40. It does not
// multiply by alpha, so the result equals a premultiplied pixel only for opaque colours.
std::uint32_t argb_of(std::uint32_t rgba) { return (rgba & 0xff) << 24 | rgba >> 8; }

std::uint32_t pixel(const sprite::argb_image& image, int x, int y) {
  return image.pixels[static_cast<std::size_t>(y) * image.width + x];
}

std::uint32_t alpha(std::uint32_t argb) { return argb >> 24; }

TEST(played_frames, draws_each_frame_in_the_middle_of_the_canvas_over_its_shadow) {
  EXPECT_EQ(played_canvas_side(), 160 + 2 * 48);
  const auto colours = opaque_colours();
  const drawing::image sheet = testing::figures_image(colours);
  for (const int scale : {1, 2}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    const auto frames = played_frames(sheet, sprite::normal_shadow, scale);
    ASSERT_EQ(frames.size(), 16u);
    const int side = played_canvas_side() * scale;
    // The figure fills the middle of its cell: 40 to 120 of the 160-pixel box, 48 in.
    const int figure_top = (48 + figure_from * 160 / 256) * scale;
    // The first row under the figure: 48 + 120 = 168 at scale 1 and 336 at scale 2. The shadow is
    // sampled 4 pixels below this and 5 above the top, both times the scale, so the points keep
    // their place in the picture.
    const int figure_bottom = (48 + (256 - figure_from) * 160 / 256) * scale;
    for (std::size_t k = 0; k < frames.size(); ++k) {
      SCOPED_TRACE("frame " + std::to_string(k + 1));
      const sprite::argb_image& frame = frames[k];
      ASSERT_EQ(frame.width, side);
      ASSERT_EQ(frame.height, side);
      EXPECT_EQ(pixel(frame, side / 2, side / 2), argb_of(colours[k]));
      EXPECT_EQ(pixel(frame, side / 2, figure_top), argb_of(colours[k]));
      // A zero pixel in two opposite corners shows that neither the figure nor its shadow reaches
      // them.
      EXPECT_EQ(pixel(frame, 0, 0), 0u);
      EXPECT_EQ(pixel(frame, side - 1, side - 1), 0u);
      // The shadow falls below the figure, more than above it.
      const std::uint32_t below = alpha(pixel(frame, side / 2, figure_bottom + 4 * scale));
      const std::uint32_t above = alpha(pixel(frame, side / 2, figure_top - 5 * scale));
      EXPECT_GT(below, 0u);
      EXPECT_LT(below, 255u);
      EXPECT_LT(above, below);
    }
  }
}

TEST(played_frames, keeps_translucent_pixels_premultiplied_as_cairo_paints_them) {
  std::array<std::uint32_t, 16> colours;
  colours.fill(0xff804080);
  // The shadow is switched off so that the sampled pixel holds the colour of the sheet alone.
  const sprite::shadow_style no_shadow{8, 10, 0, 0, 0, 0.0};
  const auto frames = played_frames(testing::frames_image(colours), no_shadow, 1);
  const int middle = played_canvas_side() / 2;
  // 255, 128 and 64 at alpha 128, each times 128 / 255.
  EXPECT_EQ(pixel(frames[0], middle, middle), 0x80804020u);
  // Two pixels from the left edge lies inside the 48-pixel margin, where nothing may be painted.
  EXPECT_EQ(pixel(frames[0], 2, middle), 0u);
}

}  // namespace
}  // namespace lumo::tools
