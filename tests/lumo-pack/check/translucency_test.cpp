/*
 * Checks that find_translucent_areas reports frames with sizeable half-clear areas and ignores
 * soft edges. Sheets are 1024 pixels wide, with four frames of 256 to a row.
 */
#include "check/translucency.hpp"

#include <gtest/gtest.h>

#include "author_fixture.hpp"

namespace lumo::tools {
namespace {

using testing::frames_image;

// A clear sheet with one 256 × 256 frame painted over a square of `side` at alpha `alpha`.
drawing::image with_square(int frame, int side, std::uint8_t alpha) {
  std::array<std::uint32_t, 16> clear{};
  drawing::image sheet = frames_image(clear);
  // Frames count from 0, row by row: frame 5 starts at (256, 256) and frame 15 at (768, 768).
  const int left = (frame % 4) * 256, top = (frame / 4) * 256;
  for (int y = top; y < top + side; ++y) {
    for (int x = left; x < left + side; ++x) {
      std::uint8_t* px = &sheet.rgba[(static_cast<std::size_t>(y) * 1024 + x) * 4];
      px[0] = 200;
      px[3] = alpha;
    }
  }
  return sheet;
}

TEST(translucency, finds_frames_the_desktop_shows_through) {
  struct square_case {
    int frame;
    int side;
    std::uint8_t alpha;
    std::vector<int> frames;
    int percent;
  };
  // Reported frames count from 1. The percentage is the square's share of its frame: 64 × 64 of
  // 256 × 256 is 6.25, given as 6, while a side of 56 goes unreported. Alpha 229 counts as
  // translucent and 230 does not.
  const square_case cases[] = {
      {0, 256, 128, {1}, 100}, {15, 128, 1, {16}, 25}, {5, 64, 229, {6}, 6},
      {5, 56, 128, {}, 0},     {3, 256, 230, {}, 0},   {3, 256, 255, {}, 0},
  };
  for (const square_case& c : cases) {
    const translucent_areas found = find_translucent_areas(with_square(c.frame, c.side, c.alpha));
    // The alpha is cast because a std::uint8_t would print as a character.
    EXPECT_EQ(found.frames, c.frames) << c.frame << " " << c.side << " " << int(c.alpha);
    EXPECT_EQ(found.largest_percent, c.percent);
  }
}

TEST(translucency, passes_over_the_soft_edges_of_opaque_shapes) {
  drawing::image sheet = with_square(0, 200, 255);
  // Every other row of the frame antialiased: thin seams, never a whole block.
  for (int y = 0; y < 256; y += 2) {
    for (int x = 0; x < 256; ++x)
      sheet.rgba[(static_cast<std::size_t>(y) * 1024 + x) * 4 + 3] = 100;
  }
  EXPECT_TRUE(find_translucent_areas(sheet).frames.empty());
}

}  // namespace
}  // namespace lumo::tools
