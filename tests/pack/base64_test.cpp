/*
 * Checks the base64 encoder against known vectors, against the whole alphabet and against a slow
 * encoder that is easy to verify by eye. The tests go through encode, which sizes the output with
 * base64_length before encode_base64 fills it; the last one calls encode_base64 directly to watch
 * the bytes after the end.
 */
#include "pack/sprites/base64.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace lumo::pack {
namespace {

// encode_base64 writes into memory the caller has sized. The '?' filler is not in the base64
// alphabet, so a character left unwritten shows up in the comparison.
std::string encode(const std::string& bytes) {
  std::string out(base64_length(bytes.size()), '?');
  encode_base64(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), out.data());
  return out;
}

// A plain bit-by-bit encoder to hold the fast one against.
std::string reference_encode(const std::string& bytes) {
  static constexpr char alphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t bits = 0;
  unsigned buffer = 0;
  for (const char c : bytes) {
    // Bits already written stay in the buffer and drift off the top; masking with 63 keeps them
    // out of the output.
    buffer = (buffer << 8) | static_cast<unsigned char>(c);
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out.push_back(alphabet[(buffer >> bits) & 63]);
    }
  }
  // Leftover bits are moved up to fill six: "f" is 01100110, so 011001 gives Z, the remaining 10
  // becomes 100000 for g, and two '=' complete the four.
  if (bits > 0) out.push_back(alphabet[(buffer << (6 - bits)) & 63]);
  while (out.size() % 4 != 0) out.push_back('=');
  return out;
}

TEST(Base64, EncodesTheRfc4648Vectors) {
  const std::vector<std::pair<std::string, std::string>> cases = {{"", ""},
                                                                  {"f", "Zg=="},
                                                                  {"fo", "Zm8="},
                                                                  {"foo", "Zm9v"},
                                                                  {"foob", "Zm9vYg=="},
                                                                  {"fooba", "Zm9vYmE="},
                                                                  {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, expected] : cases) EXPECT_EQ(encode(plain), expected) << plain;
}

TEST(Base64, UsesTheWholeStandardAlphabet) {
  std::string bytes;
  // 0x00 0x10 0x83 ... spells every 6-bit index once, in order.
  for (unsigned i = 0; i < 64; i += 4) {
    // Four neighbouring indices are packed into 24 bits: for i = 0, the values 0, 1, 2, 3 make
    // 0x001083.
    const unsigned bits = i << 18 | (i + 1) << 12 | (i + 2) << 6 | (i + 3);
    bytes.push_back(static_cast<char>(bits >> 16));
    bytes.push_back(static_cast<char>(bits >> 8));
    bytes.push_back(static_cast<char>(bits));
  }
  EXPECT_EQ(encode(bytes), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
}

TEST(Base64, MatchesTheReferenceForEveryLengthAndAlignment) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::string pool(600, '\0');
  for (char& c : pool) c = static_cast<char>(random());
  for (std::size_t start = 0; start < 4; ++start) {
    // Lengths 0 to 200 cover all three remainders of a division by three, and so each amount of
    // padding. The pool of 600 is long enough that substr never cuts a piece short.
    for (std::size_t length = 0; length <= 200; ++length) {
      const std::string bytes = pool.substr(start, length);
      ASSERT_EQ(encode(bytes), reference_encode(bytes)) << "length " << length;
    }
  }
}

TEST(Base64, WritesExactlyItsLengthAndNoFurther) {
  const std::string bytes(100, '\xff');
  // A hundred bytes encode to 136 characters, the last group padded; the eight '#' behind them
  // must survive.
  std::string out(base64_length(bytes.size()) + 8, '#');
  encode_base64(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), out.data());
  EXPECT_EQ(out.substr(base64_length(bytes.size())), "########");
  EXPECT_EQ(out.substr(0, base64_length(bytes.size())), reference_encode(bytes));
}

}  // namespace
}  // namespace lumo::pack
