/*
 * Checks that inflate_bytes restores what deflate_bytes packed when given the exact size, and
 * fails on a wrong size or a foreign stream.
 */
#include "assets/zlib_codec.hpp"

#include <gtest/gtest.h>

#include <string>

namespace lumo::assets {
namespace {

// The span borrows the text's storage, so the text must outlive it.
std::span<const unsigned char> bytes_of(const std::string& text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

TEST(zlib_codec, round_trips_text_of_any_length) {
  // The explicit length 10 keeps the last text's leading zero byte and takes in the literal's
  // terminating one.
  for (const std::string& text : {std::string(), std::string("a"), std::string(100000, 'x'),
                                  std::string("\0\1\2 bytes", 10)}) {
    auto packed = deflate_bytes(bytes_of(text));
    ASSERT_TRUE(packed.ok());
    auto unpacked = inflate_bytes(*packed, text.size());
    ASSERT_TRUE(unpacked.ok()) << unpacked.error_text();
    EXPECT_EQ(*unpacked, text);
  }
}

TEST(zlib_codec, refuses_an_entry_whose_size_does_not_match) {
  std::string text(1000, 'y');
  auto packed = deflate_bytes(bytes_of(text));
  ASSERT_TRUE(packed.ok());
  // The size must match exactly: one byte less or more than 1000 fails.
  EXPECT_FALSE(inflate_bytes(*packed, 999).ok());
  EXPECT_FALSE(inflate_bytes(*packed, 1001).ok());
}

TEST(zlib_codec, refuses_bytes_that_are_not_a_zlib_stream) {
  const unsigned char garbage[] = {0x12, 0x34, 0x56};
  auto unpacked = inflate_bytes(garbage, 3);
  ASSERT_FALSE(unpacked.ok());
  EXPECT_NE(unpacked.error_text().find("zlib"), std::string::npos);
}

}  // namespace
}  // namespace lumo::assets
