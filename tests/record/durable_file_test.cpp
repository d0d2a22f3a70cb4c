/*
 * Exercises the durable file helpers on a settings file two folders deep in a temporary home:
 * replacing it whole, reading it within a size limit and putting it aside. Neither folder exists
 * when a test starts, so the first replacement has to create them. Counting the folder's entries
 * afterwards shows whether a leftover file stays there.
 */
#include "record/durable_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "temp_folder.hpp"

namespace lumo::record {
namespace {

namespace fs = std::filesystem;

using pack::testing::read_text;

std::size_t entries_in(const fs::path& folder) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class durable_file_test : public testing::Test {
 protected:
  // Must stay first: members are built in order and both paths below derive from it.
  pack::testing::temp_folder home_;
  fs::path folder_ = home_ / "data" / "lumo-pet-player";
  fs::path file_ = folder_ / "saved-settings.json";
};

TEST_F(durable_file_test, writes_into_a_folder_it_creates_and_replaces_the_file_whole) {
  ASSERT_TRUE(replace_file_durably(file_, "first").ok());
  EXPECT_EQ(read_text(file_), "first");
  ASSERT_TRUE(replace_file_durably(file_, "the second, longer text").ok());
  // Shorter than the text before it, so writing over the old bytes without cutting the file would
  // leave a tail behind the 3.
  ASSERT_TRUE(replace_file_durably(file_, "3").ok());
  EXPECT_EQ(read_text(file_), "3");
  // Nothing half-written stays beside it.
  EXPECT_EQ(entries_in(folder_), 1u);
}

// A file where the folder belongs, or a folder where the file belongs, cannot be written by
// anyone, root included: the failure names the folder and nothing on disk changes.
TEST_F(durable_file_test, a_failure_names_the_folder_and_leaves_what_was_there) {
  fs::create_directories(folder_.parent_path());
  std::ofstream(folder_) << "a file where the folder belongs";
  auto written = replace_file_durably(file_, "new");
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error_text(), "資料夾的位置上是一個檔案：" + folder_.string());
  EXPECT_EQ(read_text(folder_), "a file where the folder belongs");

  fs::remove(folder_);
  // Makes a folder at the file's own path, which a plain file cannot replace by renaming.
  fs::create_directories(file_);
  written = replace_file_durably(file_, "new");
  ASSERT_FALSE(written.ok());
  EXPECT_TRUE(written.error_text().ends_with("：" + folder_.string())) << written.error_text();
  EXPECT_TRUE(fs::is_directory(file_));
  // The one entry is the folder at file_, so the failed attempt left no other file beside it.
  EXPECT_EQ(entries_in(folder_), 1u);
}

TEST_F(durable_file_test, reads_a_small_file_and_nothing_of_a_missing_or_longer_one) {
  EXPECT_EQ(read_small_file(file_, 10), std::nullopt);
  ASSERT_TRUE(replace_file_durably(file_, "0123456789").ok());
  // Ten bytes pass a limit of 10 but not one of 9, which gives nothing at all. read_file_start
  // cuts the text at its limit instead.
  EXPECT_EQ(read_small_file(file_, 10), "0123456789");
  EXPECT_EQ(read_small_file(file_, 9), std::nullopt);
  EXPECT_EQ(read_file_start(file_, 4), "0123");
  EXPECT_EQ(read_file_start(file_, 40), "0123456789");
}

TEST_F(durable_file_test, keeps_a_file_aside_under_a_name_that_says_so) {
  ASSERT_TRUE(replace_file_durably(file_, "unusable").ok());
  ASSERT_TRUE(keep_aside(file_));
  EXPECT_FALSE(fs::exists(file_));
  // Has to hold before the next line, since an iterator over an empty folder must not be
  // dereferenced.
  ASSERT_EQ(entries_in(folder_), 1u);
  const fs::path aside = fs::directory_iterator(folder_)->path();
  EXPECT_TRUE(aside.filename().string().starts_with("saved-settings.json.damaged-"));
  EXPECT_EQ(read_text(aside), "unusable");
}

}  // namespace
}  // namespace lumo::record
