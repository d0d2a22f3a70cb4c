/*
 * Checks scale_square on 2 x 2 pictures whose corners have known colours. Keeping the size and
 * enlarging by a whole number must copy pixels exactly; shrinking and fractional enlarging must
 * average them by the area covered, which the expected bytes spell out.
 */
#include "drawing/scale_square.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace lumo::drawing {
namespace {

using pixel = std::array<std::uint8_t, 4>;

constexpr pixel red{255, 0, 0, 255};
constexpr pixel green{0, 200, 0, 255};
constexpr pixel blue{0, 0, 100, 255};
constexpr pixel white{255, 255, 255, 255};
constexpr pixel clear_black{0, 0, 0, 0};

std::vector<std::uint8_t> two_by_two(pixel top_left, pixel top_right, pixel bottom_left,
                                     pixel bottom_right) {
  std::vector<std::uint8_t> bytes;
  for (const pixel& p : {top_left, top_right, bottom_left, bottom_right})
    bytes.insert(bytes.end(), p.begin(), p.end());
  return bytes;
}

pixel at(const image& picture, int x, int y) {
  // Takes the row length from the picture itself, so it serves each output size used here.
  const auto* p = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

TEST(scale_square, keeps_the_picture_at_its_own_size) {
  auto source = two_by_two(red, green, blue, clear_black);
  auto out = scale_square(source, 2, 2);
  EXPECT_EQ(out.width, 2);
  EXPECT_EQ(out.height, 2);
  EXPECT_EQ(out.rgba, source);
}

TEST(scale_square, turns_each_pixel_into_a_sharp_block_when_enlarged_by_a_whole_number) {
  auto out = scale_square(two_by_two(red, green, blue, white), 2, 6);
  ASSERT_EQ(out.rgba.size(), 6u * 6u * 4u);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      // Each source pixel becomes a 3 x 3 block, so the borders fall at x = 3 and y = 3.
      const pixel expected = y < 3 ? (x < 3 ? red : green) : (x < 3 ? blue : white);
      EXPECT_EQ(at(out, x, y), expected) << x << "," << y;
    }
  }
}

TEST(scale_square, averages_what_a_smaller_pixel_covers_without_darkening_by_transparent_ones) {
  auto out = scale_square(two_by_two(red, clear_black, clear_black, clear_black), 2, 1);
  // One opaque pixel in four gives alpha 255 / 4 = 63.75, rounded to 64. Colour is weighted by
  // alpha, so red stays 255 where a plain average would give 64.
  EXPECT_EQ(at(out, 0, 0), (pixel{255, 0, 0, 64}));
}

TEST(scale_square, blends_the_pixels_an_output_pixel_straddles) {
  // At 1.5 times, the middle pixel covers a third of each of the four source pixels' corners.
  auto out = scale_square(two_by_two(red, green, blue, white), 2, 3);
  EXPECT_EQ(at(out, 0, 0), red);
  EXPECT_EQ(at(out, 2, 2), white);
  // Equal shares of all four: red (255 + 255) / 4 = 127.5, green (200 + 255) / 4 = 113.75, blue
  // (100 + 255) / 4 = 88.75, each rounded. The top middle pixel below mixes just red and green,
  // half each.
  EXPECT_EQ(at(out, 1, 1), (pixel{128, 114, 89, 255}));
  EXPECT_EQ(at(out, 1, 0), (pixel{128, 100, 0, 255}));
}

}  // namespace
}  // namespace lumo::drawing
