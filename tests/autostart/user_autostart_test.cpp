/*
 * Checks how the user's two entries are named, placed and filled: the autostart entry under a
 * config folder, the window list entry under a data folder. The expected text comes from the entry
 * text functions themselves, so what is tested here is which name, icon, executable and arguments
 * go into them, not the format.
 */
#include "autostart/user_autostart.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "autostart/desktop_entry.hpp"
#include "temp_folder.hpp"

namespace lumo::autostart {
namespace {

const program_names lumo{.identifier = "app.lumo.PetPlayer",
                         .product_name = "Lumo Pet Player",
                         .package_name = "lumo-pet-player"};

// Writes the entry first, then reads it back whole from the disk. EXPECT is used because the
// helper returns a string, and the fatal ASSERT macros work only in functions that return void.
std::string entry_text(const autostart_file& file) {
  EXPECT_TRUE(file.enable());
  std::ifstream in(file.path());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(user_autostart, names_the_entry_after_the_application_and_the_profile) {
  pack::testing::temp_folder config;
  // An empty profile adds no suffix to the file name; work_2 is joined on with a hyphen.
  EXPECT_EQ(user_autostart_file(config.path(), lumo, "").path(),
            config.path() / "autostart" / "app.lumo.PetPlayer.desktop");
  EXPECT_EQ(user_autostart_file(config.path(), lumo, "work_2").path(),
            config.path() / "autostart" / "app.lumo.PetPlayer-work_2.desktop");
}

TEST(user_autostart, starts_this_very_executable_with_the_profile) {
  pack::testing::temp_folder config;
  // On Linux this link leads to the running program, so the executable expected in the entry is
  // this test binary itself.
  const std::string executable = std::filesystem::read_symlink("/proc/self/exe").string();
  EXPECT_EQ(
      entry_text(user_autostart_file(config.path(), lumo, "")),
      desktop_entry_text(
          {.name = "Lumo Pet Player", .icon = "app.lumo.PetPlayer", .executable = executable}));
  EXPECT_EQ(entry_text(user_autostart_file(config.path(), lumo, "work_2")),
            desktop_entry_text({.name = "Lumo Pet Player",
                                .icon = "app.lumo.PetPlayer",
                                .executable = executable,
                                .arguments = {"--profile", "work_2"}}));
}

TEST(user_autostart, names_this_very_executable_to_kwin_in_the_applications_folder) {
  pack::testing::temp_folder data;
  const autostart_file entry = user_window_list_entry(data.path(), lumo);
  EXPECT_EQ(entry.path(), data.path() / "applications" / "app.lumo.PetPlayer.window-list.desktop");
  EXPECT_EQ(entry_text(entry),
            window_list_entry_text("Lumo Pet Player",
                                   std::filesystem::read_symlink("/proc/self/exe").string()));
}

}  // namespace
}  // namespace lumo::autostart
