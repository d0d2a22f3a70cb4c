/*
 * Checks the width estimate for names shown in the panel and the warning built on it. Wide
 * characters count as two: "Lumo 小綠" is 5 + 4 = 9.
 */
#include "check/panel_room.hpp"

#include <gtest/gtest.h>

#include <string>

namespace lumo::tools {
namespace {

TEST(panel_room, counts_wide_characters_twice) {
  const std::pair<std::string, std::size_t> cases[] = {
      {"", 0},         {"wave", 4}, {"揮手", 4}, {"Lumo 小綠", 9},
      {"ｗａｖｅ", 8}, {"한글", 4}, {"🐱cat", 5}, {"café", 4},
  };
  for (const auto& [text, width] : cases) EXPECT_EQ(shown_width(text), width) << text;
}

TEST(panel_room, warns_only_of_a_name_past_its_room) {
  // A name that fills the room exactly is not cut, and outer spaces do not count. Fourteen CJK
  // characters take 28 and fit; the fifteenth makes 30.
  EXPECT_FALSE(cut_name_warning("name", std::string(28, 'n'), action_name_room));
  EXPECT_FALSE(cut_name_warning("name", "  " + std::string(28, 'n') + "  ", action_name_room));
  EXPECT_FALSE(cut_name_warning("name", "一二三四五六七八九十一二三四", action_name_room));
  const auto cut = cut_name_warning("name", "一二三四五六七八九十一二三四五", action_name_room);
  ASSERT_TRUE(cut);
  EXPECT_EQ(*cut,
            "name is cut short in the panel: it has room for about 14 CJK characters or 28 Latin "
            "letters, and this name takes about 30 letters' width");
  EXPECT_TRUE(cut_name_warning("name", std::string(23, 'n'), pack_name_room));
}

}  // namespace
}  // namespace lumo::tools
