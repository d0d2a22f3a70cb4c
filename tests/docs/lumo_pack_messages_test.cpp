#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/warning_texts.hpp"
#include "pack/refusal_texts.hpp"
#include "play/play_command.hpp"
#include "play/played_sheet.hpp"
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

// So does it every warning about the files of a pack and the members of its manifest.
TEST(LumoPackMessages, ListEveryWarningOfFilesAndMembers) {
  const std::string table = testing::read_file(LUMO_PACK_MESSAGES);
  const std::string place = "line <L> column <C>";
  const std::vector<std::string> texts = {
      tools::never_read_text("<name>"),
      tools::unknown_use_text("<name>"),
      tools::undecodable_text("<name>"),
      tools::no_clear_pixel_text("<name>"),
      tools::opaque_border_text("<name>"),
      tools::art_on_edge_text("<name>"),
      tools::empty_frames_text("<name>"),
      tools::translucent_text("<name>"),
      tools::ends_on_empty_frame_text("<id>"),
      tools::ignored_member_text("the manifest", "<member>", place),
      tools::ignored_member_text("custom_actions[<N>]", "<member>", place),
  };
  for (const std::string& text : texts) {
    EXPECT_NE(table.find("| `" + text + "` |"), std::string::npos) << text;
  }
}

// And the texts preview --play says besides.
TEST(LumoPackMessages, ListEveryTextOfPlayingASheet) {
  const std::string table = testing::read_file(LUMO_PACK_MESSAGES);
  for (const std::string& text : {tools::unknown_sheet_text("<name>", "<names>"),
                                  tools::no_display_text(), tools::play_unavailable_text()}) {
    EXPECT_NE(table.find("| `" + text + "` |"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace lumo::pack
