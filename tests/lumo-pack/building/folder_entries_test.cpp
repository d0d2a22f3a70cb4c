/*
 * Checks how a folder on disk is sorted into files for the pack and files left out. One test mixes
 * both kinds with hidden files and looks at order, contents and the left-out list; the other
 * passes paths that are not folders.
 */
#include "building/folder_entries.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "temp_folder.hpp"
#include "zip_patch.hpp"

namespace lumo::tools {
namespace {

using namespace pack::testing;
namespace fs = std::filesystem;

void put(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  write_file(path, bytes);
}

TEST(folder_entries, takes_the_manifest_first_and_the_sheets_in_name_order) {
  temp_folder folder;
  // Written in an order unlike the expected one, so the result cannot pass by keeping the order of
  // creation.
  for (const std::string name :
       {"sprites/walking.png", "manifest.json", "sprites/actions/wave.png", "sprites/idle.png",
        "notes.txt", "art/idle.kra", "sprites/.DS_Store", ".git/config", "sprites/.cache/x.png"}) {
    put(folder / name, "bytes of " + name);
  }
  const auto found = read_pack_folder(folder.path());
  ASSERT_TRUE(found) << found.error_text();
  std::vector<std::string> names;
  for (const folder_file& file : found->files) {
    names.push_back(file.name);
    // Each file holds its own name, so bytes attached to the wrong entry would show.
    EXPECT_EQ(std::string(file.bytes.begin(), file.bytes.end()), "bytes of " + file.name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"manifest.json", "sprites/actions/wave.png",
                                             "sprites/idle.png", "sprites/walking.png"}));
  // The three paths with a dot name, .DS_Store, .git and .cache, are in neither list: they are
  // skipped without a report.
  EXPECT_EQ(found->left_out, (std::vector<std::string>{"art/idle.kra", "notes.txt"}));
}

TEST(folder_entries, refuses_a_path_that_is_no_folder) {
  temp_folder folder;
  put(folder / "cat.zip", "zip");
  // An existing file and a missing path give the same message.
  for (const fs::path& path : {folder / "cat.zip", folder / "missing"}) {
    const auto found = read_pack_folder(path);
    ASSERT_FALSE(found);
    EXPECT_EQ(found.error_text(), path.string() + " is no folder");
  }
}

}  // namespace
}  // namespace lumo::tools
