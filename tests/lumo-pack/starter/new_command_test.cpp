/*
 * Checks the command that makes a starter pack folder. Each new folder goes straight through
 * build_pack, the author's next step, and what was loaded from the result is compared with the
 * name the folder was given. A second test confirms that a folder already there is refused and
 * left as it was.
 */
#include "starter/new_command.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "author_fixture.hpp"
#include "building/build_pack.hpp"
#include "check/check_command.hpp"
#include "temp_folder.hpp"
#include "zip_patch.hpp"

namespace lumo::tools {
namespace {

using namespace pack::testing;
using namespace tools::testing;
namespace fs = std::filesystem;

TEST(new_command, makes_a_starter_the_player_takes_as_it_is) {
  // The package name is the folder name in lower case with an underscore for the space. 小橘 has no
  // letter that can be kept, so it falls back to my_pack, while the display name stays as typed.
  const std::pair<std::string, std::string> cases[] = {
      {"Tabby Cat", "tabby_cat"},
      {"bloop", "bloop"},
      {"小橘", "my_pack"},
  };
  for (const auto& [name, package] : cases) {
    temp_folder under;
    const fs::path folder = under / name;
    std::ostringstream made;
    ASSERT_EQ(run_new(folder.string(), made), 0) << made.str();
    // The printed command quotes the path when a space is anywhere in it, the temporary folder's
    // part included, so that a shell reads it as one argument.
    const std::string build = folder.string().find(' ') == std::string::npos
                                  ? folder.string()
                                  : "\"" + folder.string() + "\"";
    EXPECT_TRUE(has_lines_in_order(
        made.str(), {"made " + folder.string() + ":", "  manifest.json", "  sprites/idle.png",
                     "  sprites/actions/wave.png",
                     "package_name \"" + package + "\"; draw over the template sheets, then:",
                     "  lumo-pack build " + build}))
        << made.str();
    // The archive is built beside the starter folder, not in it, so it cannot turn up among the
    // pack's own files.
    const auto built = build_pack(folder, under / "built.zip");
    ASSERT_TRUE(built) << built.error_text();
    ASSERT_TRUE(built->checked.loaded) << built->checked.loaded.error_text();
    // The text after << is evaluated on failure alone, so front() is not called on an empty list.
    EXPECT_TRUE(built->checked.found.empty()) << built->checked.found.front().text;
    EXPECT_TRUE(built->left_out.empty());
    EXPECT_EQ(built->checked.loaded->package_name, package);
    EXPECT_EQ(built->checked.loaded->display_name, name);
    ASSERT_EQ(built->checked.loaded->custom_actions.size(), 1u);
    EXPECT_EQ(built->checked.loaded->custom_actions[0].id, "wave");
    // Every member is there for the author to change, the loop lengths the player's defaults.
    const std::string manifest = read_file(folder / "manifest.json");
    for (const std::string member :
         {"\"schema_version\": \"1.0\"", "\"display_name\"", "\"idle\": 3000", "\"sleeping\": 5000",
          "\"walking\": 1200", "\"dragging\": 1200", "\"playback\": \"one-shot\"",
          "\"duration_ms\": 1600", "\"sprite_path\": \"sprites/actions/wave.png\""}) {
      EXPECT_NE(manifest.find(member), std::string::npos) << member;
    }
  }
}

TEST(new_command, leaves_a_folder_that_is_there_alone) {
  temp_folder under;
  const fs::path folder = under / "cat";
  fs::create_directories(folder);
  write_file(folder / "manifest.json", "mine");
  std::ostringstream out;
  EXPECT_EQ(run_new(folder.string(), out), 1);
  EXPECT_EQ(out.str(), folder.string() + " exists already: lumo-pack new makes a new folder\n");
  EXPECT_EQ(read_file(folder / "manifest.json"), "mine");
  // The single entry is cat itself, so nothing was written beside it either.
  EXPECT_EQ(std::distance(fs::directory_iterator(under.path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace lumo::tools
