/*
 * Checks the blank test, trimming and code point count on UTF-8 text, including invisible
 * characters that Unicode does not class as white space and broken byte sequences.
 */
#include "pack/text/white_space.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumo::pack {
namespace {

TEST(WhiteSpace, BlankMeansOnlyUnicodeWhiteSpace) {
  const std::vector<std::string> blank = {
      "",        " ",      "\t\n\v\f\r",   "\u3000",       "\u00a0",
      "\u0085",  "\u1680", "\u2000\u200a", "\u2028\u2029", "\u202f\u205f",
      " \u3000 "};
  for (const auto& text : blank) EXPECT_TRUE(is_blank(text)) << text;
  // U+200B, U+FEFF and U+180E are invisible but not white space. A lone 85 byte is broken UTF-8,
  // as U+0085 is written c2 85, and e3 80 is U+3000 without its last byte.
  const std::vector<std::string> not_blank = {
      "a", " a ", "\u200b", "\ufeff", "\u180e", "\x85", std::string(1, '\0'), "\xe3\x80"};
  for (const auto& text : not_blank) EXPECT_FALSE(is_blank(text)) << text;
}

TEST(WhiteSpace, TrimsBothEndsOnly) {
  EXPECT_EQ(trim_white_space("  揮手 "), "揮手");
  EXPECT_EQ(trim_white_space("\u3000a b\u3000"), "a b");
  EXPECT_EQ(trim_white_space("\u00a0\u2003x\u2003\u00a0"), "x");
  EXPECT_EQ(trim_white_space("\u200bx\u200b"), "\u200bx\u200b");
  EXPECT_EQ(trim_white_space(" \t "), "");
  // A broken sequence at either end is not white space and stays.
  EXPECT_EQ(trim_white_space("\xa0x\xe3\x80"), "\xa0x\xe3\x80");
}

TEST(WhiteSpace, CountsCodePoints) {
  EXPECT_EQ(count_code_points(""), 0u);
  EXPECT_EQ(count_code_points("abc"), 3u);
  EXPECT_EQ(count_code_points("揮手"), 2u);
  // Three code points in 1 + 3 + 4 = 8 bytes, or 4 UTF-16 units, so counting either of those would
  // fail.
  EXPECT_EQ(count_code_points("a\u3000😀"), 3u);
}

}  // namespace
}  // namespace lumo::pack
