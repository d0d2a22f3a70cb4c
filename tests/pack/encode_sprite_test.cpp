/*
 * Encodes PNG files built in memory and checks the base64 text, the place it is reported at and
 * the exact refusal texts. The refusal cases run through one helper, which turns either outcome
 * into a string to compare.
 */
#include "pack/sprites/encode_sprite.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pack/sprites/base64.hpp"
#include "pack_fixture.hpp"

namespace lumo::pack {
namespace {

using testing::base64_of;
using testing::png_sprite;

entry_bytes bytes_of(const std::string& text) { return entry_bytes(text.begin(), text.end()); }

std::string encode_error(const std::string& file) {
  std::string out;
  const auto placed = encode_sprite(bytes_of(file), "sprites/idle.png", out);
  return placed ? "(encoded)" : placed.error_text();
}

TEST(EncodeSprite, AppendsTheBase64OfTheWholeFileAndTellsWhere) {
  const std::string file = png_sprite(1024, 1024, 1000);
  std::string out = "{\"idle\":\"";
  entry_bytes bytes = bytes_of(file);
  // The text already in out is 9 bytes long, so the offset counts from the start of out, while the
  // length covers the base64 alone. The buffer is moved in and must come back without capacity,
  // which shows that its storage was released or taken over.
  const auto placed = encode_sprite(std::move(bytes), "sprites/idle.png", out);
  ASSERT_TRUE(placed) << placed.error_text();
  EXPECT_EQ(placed->offset, 9u);
  EXPECT_EQ(placed->length, base64_length(1000));
  EXPECT_EQ(out, "{\"idle\":\"" + base64_of(file));
  EXPECT_EQ(bytes.capacity(), 0u);
}

TEST(EncodeSprite, LooksAtNothingButTheSignatureAndTheSize) {
  // A PNG's first 24 bytes are 8 of signature, 8 of chunk length and type, then 4 each of width
  // and height, so this is the shortest file that still tells its size.
  std::string file = png_sprite(1024, 1024, 24);
  EXPECT_EQ(encode_error(file), "(encoded)");
  file[12] = 'J';  // The chunk type is not looked at.
  EXPECT_EQ(encode_error(file + "anything"), "(encoded)");
}

TEST(EncodeSprite, RefusesFilesThatAreNoPng) {
  const std::string text = "sprites/idle.png 不是有效的 PNG 圖片";
  // At 104 bytes this is long enough to hold a size, so the signature has to be what refuses it.
  const std::string jpeg = "\xFF\xD8\xFF\xE0" + std::string(100, '\0');
  std::string wrong_signature = png_sprite();
  // Index 7 is the last of the eight signature bytes, so a comparison that stops early would let
  // this file through.
  wrong_signature[7] = '\x0B';
  for (const std::string& file :
       {std::string(), png_sprite().substr(0, 23), jpeg, wrong_signature}) {
    EXPECT_EQ(encode_error(file), text) << file.size();
  }
}

TEST(EncodeSprite, NamesTheSizeItFound) {
  // Unequal sides show up a swap of width and height. 4294967295 is the largest 32-bit value and
  // would print as -1 if it were read as signed.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {png_sprite(1024, 512), "1024 × 512"},
      {png_sprite(512, 512), "512 × 512"},
      {png_sprite(512, 1024), "512 × 1024"},
      {png_sprite(4294967295u, 0), "4294967295 × 0"},
  };
  for (const auto& [file, size] : cases) {
    EXPECT_EQ(encode_error(file), "sprites/idle.png 尺寸須為 1024 × 1024，收到 " + size);
  }
}

}  // namespace
}  // namespace lumo::pack
