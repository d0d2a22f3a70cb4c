/*
 * Checks the warnings for pictures in an archive that the player does not read. Each test passes
 * the archive entries, the list of sheets that are read, and a flag telling whether the manifest
 * could be read, which decides how action sheets outside that list are described.
 */
#include "check/stray_sheets.hpp"

#include <gtest/gtest.h>

namespace lumo::tools {
namespace {

// Only the names matter to these tests, so the other fields of each entry are zero.
std::vector<archive_entry> entries_named(const std::vector<std::string>& names) {
  std::vector<archive_entry> entries;
  for (const std::string& name : names) entries.push_back({name, 0, 0, 0});
  return entries;
}

TEST(stray_sheets, warns_of_each_picture_the_player_never_reads) {
  const std::vector<std::string> read = {"sprites/idle.png", "sprites/walking.png",
                                         "sprites/actions/wave.png"};
  // Three entries draw a warning. The `._` files, the one under `__MACOSX`, notes.txt and the
  // `.bak` file pass in silence, while the upper-case `.PNG` still counts as a picture.
  const findings found = stray_sheet_warnings(
      entries_named({"manifest.json", "sprites/idle.png", "sprites/Walking.png",
                     "sprites/actions/jump.png", "notes.txt", "__MACOSX/sprites/._idle.png",
                     "sprites/._idle.png", "art/source.PNG", "sprites/walking.png.bak"}),
      read, true);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].text, "sprites/Walking.png is never read");
  EXPECT_EQ(found[0].details, std::vector<std::string>{"did you mean sprites/walking.png?"});
  EXPECT_EQ(found[1].text, "sprites/actions/jump.png is never read");
  EXPECT_EQ(found[1].details,
            std::vector<std::string>{
                "an action's sheet is read only when manifest.json lists an action of its id"});
  EXPECT_EQ(found[2].text, "art/source.PNG is never read");
  EXPECT_TRUE(found[2].details.empty());
  for (const finding& f : found) {
    EXPECT_FALSE(f.refuses);
    EXPECT_EQ(f.part, pack_part::sheets);
  }
}

TEST(stray_sheets, suggests_no_sheet_that_is_there_already) {
  // sprites/idle.png is the nearest name, but the archive already holds it, so renaming Idle.png
  // to it would be no help.
  const findings found = stray_sheet_warnings(
      entries_named({"sprites/idle.png", "sprites/Idle.png"}), {"sprites/idle.png"}, true);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(found[0].details.empty());
}

// Without a manifest, which actions there are is unknown, and so is whether their sheets are read;
// a sheet no state has is never read all the same.
TEST(stray_sheets, calls_the_use_of_action_sheets_unknown_without_a_manifest) {
  const findings found = stray_sheet_warnings(
      entries_named({"sprites/idle.png", "sprites/actions/wave.png", "sprites/sleep.png"}),
      {"sprites/idle.png", "sprites/sleeping.png"}, false);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].text,
            "the use of sprites/actions/wave.png is unknown: manifest.json cannot be read");
  EXPECT_EQ(found[1].text, "sprites/sleep.png is never read");
  EXPECT_EQ(found[1].details, std::vector<std::string>{"did you mean sprites/sleeping.png?"});
}

}  // namespace
}  // namespace lumo::tools
