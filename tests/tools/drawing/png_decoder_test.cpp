/*
 * Checks the PNG decoder against the encoder: a small picture must survive the round trip byte for
 * byte, and damaged files must give an error with a text.
 */
#include "drawing/png_decoder.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "drawing/png_encoder.hpp"

namespace lumo::drawing {
namespace {

TEST(png_decoder, reads_back_what_the_encoder_wrote) {
  // Unequal sides would expose swapped dimensions. The first pixel has alpha 0 but colour (0, 255,
  // 7), so a decoder or encoder that drops hidden colour fails the comparison.
  image picture{3, 2, {}};
  for (int i = 0; i < 3 * 2; ++i) {
    const auto v = static_cast<std::uint8_t>(i * 40);
    picture.rgba.insert(picture.rgba.end(), {v, static_cast<std::uint8_t>(255 - v), 7,
                                             static_cast<std::uint8_t>(i == 0 ? 0 : 128 + i)});
  }
  const auto file = encode_png(picture);
  ASSERT_TRUE(file) << file.error_text();
  const auto decoded = decode_png(*file);
  ASSERT_TRUE(decoded) << decoded.error_text();
  EXPECT_EQ(decoded->width, 3);
  EXPECT_EQ(decoded->height, 2);
  EXPECT_EQ(decoded->rgba, picture.rgba);
}

TEST(png_decoder, refuses_files_that_are_no_whole_png) {
  const auto file = encode_png(image{4, 4, std::vector<std::uint8_t>(64, 200)});
  ASSERT_TRUE(file);
  // Nothing at all, another format's signature, a file cut after the 8-byte signature and 25-byte
  // IHDR chunk, and one without its last 20 bytes: the 12-byte IEND chunk and 8 bytes before it.
  const std::vector<std::vector<std::uint8_t>> broken = {
      {},
      {'G', 'I', 'F', '8', '9', 'a'},
      std::vector<std::uint8_t>(file->begin(), file->begin() + 33),
      std::vector<std::uint8_t>(file->begin(), file->end() - 20),
  };
  for (const auto& bytes : broken) {
    const auto decoded = decode_png(bytes);
    ASSERT_FALSE(decoded) << bytes.size();
    EXPECT_FALSE(decoded.error_text().empty());
  }
}

}  // namespace
}  // namespace lumo::drawing
