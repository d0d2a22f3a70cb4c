/*
 * Checks scaled_frame, which takes one 256-pixel frame from a 1024 by 1024 sheet of four rows of
 * four and shrinks it to a 160-pixel square. One test gives each frame a flat colour to show that
 * neighbours do not bleed in; the other paints single pixels to pin down how transparency is
 * averaged.
 */
#include "preview/frame_scale.hpp"

#include <gtest/gtest.h>

#include "author_fixture.hpp"

namespace lumo::tools {
namespace {

using testing::frames_image;

TEST(frame_scale, scales_each_frame_to_the_box_with_its_own_pixels) {
  std::array<std::uint32_t, 16> colours;
  // Red climbs by 12 a frame from 16 to 196, so it stays inside its byte and no two frames match:
  // frame 5 is 0x4c2030ff.
  for (std::size_t k = 0; k < colours.size(); ++k) {
    colours[k] = 0x10203000u + static_cast<std::uint32_t>(k) * 0x0c000000u + 0xff;
  }
  const drawing::image sheet = frames_image(colours);
  for (int frame : {0, 5, 15}) {
    const drawing::image scaled = scaled_frame(sheet, frame, 160);
    ASSERT_EQ(scaled.width, 160);
    ASSERT_EQ(scaled.height, 160);
    const std::uint32_t c = colours[static_cast<std::size_t>(frame)];
    const std::array<std::uint8_t, 4> expected = {
        static_cast<std::uint8_t>(c >> 24), static_cast<std::uint8_t>(c >> 16),
        static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)};
    for (const auto& [x, y] : {std::pair{0, 0}, {159, 159}, {80, 17}, {0, 159}}) {
      EXPECT_EQ(scaled.pixel(x, y), expected) << frame << " at " << x << "," << y;
    }
  }
}

TEST(frame_scale, keeps_clear_parts_clear_and_blends_by_coverage) {
  std::array<std::uint32_t, 16> clear{};
  drawing::image sheet = frames_image(clear);
  // The left half of frame 0 opaque white; the left 64 pixels of frame 1 half-covered red.
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 128; ++x) {
      std::uint8_t* px = &sheet.rgba[(static_cast<std::size_t>(y) * 1024 + x) * 4];
      px[0] = px[1] = px[2] = px[3] = 255;
    }
    for (int x = 256; x < 320; x += 2) {
      std::uint8_t* px = &sheet.rgba[(static_cast<std::size_t>(y) * 1024 + x) * 4];
      px[0] = 255;
      px[3] = 255;
    }
  }
  // One new pixel covers 1.6 old ones, so the 128 white columns end exactly at new column 80 and
  // no pixel straddles the edge.
  const drawing::image white = scaled_frame(sheet, 0, 160);
  EXPECT_EQ(white.pixel(79, 50), (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
  EXPECT_EQ(white.pixel(80, 50)[3], 0);
  // Five new pixels span eight old ones, four of them red: half covered on the whole.
  const drawing::image red = scaled_frame(sheet, 1, 160);
  int alpha = 0;
  for (int x = 0; x < 5; ++x) {
    // The clear pixels between are black, so red stays 255 only when colour is weighted by alpha.
    EXPECT_EQ(red.pixel(x, 10)[0], 255);
    alpha += red.pixel(x, 10)[3];
  }
  EXPECT_NEAR(alpha, 5 * 255 / 2, 3);
}

}  // namespace
}  // namespace lumo::tools
