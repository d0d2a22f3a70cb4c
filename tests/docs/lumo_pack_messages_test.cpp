#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pack/refusal_texts.hpp"
#include "zip_patch.hpp"

namespace lumo::pack {
namespace {

// The text with the first `number` written as the placeholder the table uses.
std::string with_placeholder(std::string text, const std::string& number,
                             const std::string& placeholder) {
  return text.replace(text.find(number), number.size(), placeholder);
}

// The table of messages gives every text the player refuses a pack with, word for word.
TEST(LumoPackMessages, ListEveryTextThePlayerRefusesAPackWith) {
  const std::string table = testing::read_file(LUMO_PACK_MESSAGES);
  const std::vector<std::string> texts = {
      pack_not_found_text(),
      cannot_open_text("<reason>"),
      not_zip_text("<reason>"),
      with_placeholder(too_many_entries_text(7), "7", "<N>"),
      missing_entry_text("<name>"),
      too_large_text("<name>"),
      read_failure_text("<name>", "<reason>"),
      manifest_format_text("<description> at line <L> column <C>"),
      unsupported_schema_text("<version>"),
      package_name_text(),
      not_png_text("<name>"),
      with_placeholder(sheet_size_text("<name>", 7, 9), "7 × 9", "<W> × <H>"),
      too_many_actions_text(),
      action_id_text("<id>"),
      duplicate_action_id_text("<id>"),
      action_name_text("<id>"),
      action_playback_text("<id>"),
      action_duration_text("<id>"),
      action_sprite_path_text("<id>"),
      action_sprites_total_text(),
  };
  for (const std::string& text : texts) {
    EXPECT_NE(table.find("| `" + text + "` |"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace lumo::pack
