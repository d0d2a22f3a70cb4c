/*
 * Runs keep_damaged_stores_aside on a folder with several kinds of file and compares the names
 * left behind. A store with content but no SQLite header is renamed along with its -wal and -shm
 * companions, while a store with the header, an empty one and a file of another kind keep their
 * names.
 */
#include "record/damaged_stores.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "temp_folder.hpp"

namespace lumo::record {
namespace {

namespace fs = std::filesystem;

// The whole literal, the zero bytes inside it too.
template <std::size_t size>
std::string bytes(const char (&text)[size]) {
  // size includes the literal's closing zero, hence the 1 taken off. Without a length, the string
  // would end at the first inner zero.
  return std::string(text, size - 1);
}

TEST(damaged_stores, only_a_store_that_is_no_database_goes_aside_with_its_journal) {
  pack::testing::temp_folder folder;
  // SQLite accepts an empty file as a new database, so new_0 must stay although it has no header.
  const std::pair<const char*, std::string> files[] = {
      {"lumo_localhost_0.localstorage", bytes("\0\0\0\0 zeroes where the header was")},
      {"lumo_localhost_0.localstorage-wal", "its journal"},
      {"lumo_localhost_0.localstorage-shm", "its shared memory"},
      {"good_0.localstorage", bytes("SQLite format 3\0 and the rest of a database")},
      {"good_0.localstorage-wal", "a sound store's journal"},
      {"new_0.localstorage", ""},
      {"notes.txt", "not a store"},
  };
  for (const auto& [name, text] : files) std::ofstream(folder / name, std::ios::binary) << text;

  keep_damaged_stores_aside(folder.path());

  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    std::string name = entry.path().filename().string();
    // The time in the name is the test's own moment: only its shape matters here.
    if (auto at = name.find(".damaged-"); at != std::string::npos) name.resize(at + 9);
    // ".damaged-" has 9 characters, so a cut name ends right after the marker. Other names go in
    // whole.
    names.insert(name);
  }
  EXPECT_EQ(names, (std::set<std::string>{
                       "lumo_localhost_0.localstorage.damaged-",
                       "lumo_localhost_0.localstorage-wal.damaged-",
                       "lumo_localhost_0.localstorage-shm.damaged-",
                       "good_0.localstorage",
                       "good_0.localstorage-wal",
                       "new_0.localstorage",
                       "notes.txt",
                   }));
}

TEST(damaged_stores, a_missing_folder_is_left_alone) {
  pack::testing::temp_folder folder;
  // The path is never created, so the call must cope with its absence and not make the folder
  // itself.
  keep_damaged_stores_aside(folder / "localstorage");
  EXPECT_FALSE(fs::exists(folder / "localstorage"));
}

}  // namespace
}  // namespace lumo::record
