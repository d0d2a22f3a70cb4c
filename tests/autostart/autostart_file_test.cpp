/*
 * Runs the file side of the autostart switch against a real temporary folder. A test starts from a
 * new fixture in which neither the folder nor the entry exists, arranges the disk by hand where it
 * needs to, then calls enable or disable and reads the disk back. Two questions are kept apart:
 * exists asks whether an entry is there, current whether its text is the wanted one.
 */
#include "autostart/autostart_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "temp_folder.hpp"

namespace lumo::autostart {
namespace {

namespace fs = std::filesystem;

constexpr const char* entry_text = "[Desktop Entry]\nType=Application\n";

using pack::testing::read_text;

class autostart_file_test : public testing::Test {
 protected:
  // Declaration order matters: folder_ is built from home_, entry_ from folder_, and file_ takes
  // the finished entry_.
  pack::testing::temp_folder home_;
  fs::path folder_ = home_ / "config" / "autostart";
  fs::path entry_ = folder_ / "app.lumo.PetPlayer.desktop";
  autostart_file file_{entry_, entry_text};
};

TEST_F(autostart_file_test, on_writes_the_entry_into_a_folder_it_creates) {
  EXPECT_FALSE(file_.exists());
  ASSERT_TRUE(file_.enable().ok());
  EXPECT_TRUE(file_.exists());
  EXPECT_EQ(read_text(entry_), entry_text);
  // One name in the folder: a helper file left over from the write would make this 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(autostart_file_test, on_again_replaces_an_entry_edited_by_hand) {
  fs::create_directories(folder_);
  std::ofstream(entry_) << "[Desktop Entry]\nExec=something-else\n";
  EXPECT_FALSE(file_.current());
  ASSERT_TRUE(file_.enable().ok());
  EXPECT_EQ(read_text(entry_), entry_text);
  EXPECT_TRUE(file_.current());
  // Longer than the entry, and holding it whole at its start: still another text.
  std::ofstream(entry_) << entry_text << "Hidden=true\n";
  EXPECT_FALSE(file_.current());
}

TEST_F(autostart_file_test, off_removes_only_the_entry) {
  fs::create_directories(folder_);
  std::ofstream(folder_ / "other.desktop") << "[Desktop Entry]\n";
  ASSERT_TRUE(file_.enable().ok());
  ASSERT_TRUE(file_.disable().ok());
  EXPECT_FALSE(file_.exists());
  EXPECT_TRUE(fs::exists(folder_ / "other.desktop"));
  EXPECT_TRUE(fs::is_directory(folder_));
}

TEST_F(autostart_file_test, off_without_an_entry_is_no_failure) {
  EXPECT_TRUE(file_.disable().ok());
  EXPECT_FALSE(fs::exists(folder_));
}

TEST_F(autostart_file_test, shows_an_entry_removed_by_hand_as_off) {
  ASSERT_TRUE(file_.enable().ok());
  // Removed behind the object's back, so exists has to ask the disk and not remember the last
  // enable.
  fs::remove(entry_);
  EXPECT_FALSE(file_.exists());
}

// A folder in the entry's place cannot be written or removed, whoever runs the test.
TEST_F(autostart_file_test, a_failure_gives_the_system_reason_and_changes_nothing) {
  // Makes the entry's own path a directory, which exists does not count as an entry.
  fs::create_directories(entry_);
  EXPECT_FALSE(file_.exists());

  auto written = file_.enable();
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error_text(), "cannot write " + entry_.string() + ": Is a directory");
  auto removed = file_.disable();
  ASSERT_FALSE(removed.ok());
  EXPECT_EQ(removed.error_text(), "cannot remove " + entry_.string() + ": Is a directory");

  EXPECT_TRUE(fs::is_directory(entry_));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(autostart_file_test, a_folder_that_cannot_be_made_is_named_in_the_failure) {
  // Just the parent is made, since the stream below cannot create missing folders; the file then
  // takes the folder's name.
  fs::create_directories(folder_.parent_path());
  std::ofstream(folder_) << "a file where the folder belongs";
  auto written = file_.enable();
  ASSERT_FALSE(written.ok());
  EXPECT_TRUE(written.error_text().starts_with("cannot create " + folder_.string() + ": "))
      << written.error_text();
  EXPECT_EQ(read_text(folder_), "a file where the folder belongs");
}

}  // namespace
}  // namespace lumo::autostart
