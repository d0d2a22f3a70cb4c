/*
 * Checks that pack_alias turns a pack path that is not UTF-8 into a pure ASCII path under the
 * links folder that opens the same file, and that it reports an error when that folder cannot be
 * made.
 */
#include "record/pack_alias.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "temp_folder.hpp"

namespace lumo::record {
namespace {

namespace fs = std::filesystem;

TEST(pack_alias, gives_a_utf8_path_to_the_same_file_and_the_same_one_each_time) {
  pack::testing::temp_folder home;
  // "貓" in Big5, as an older archive tool may have named the folder.
  const fs::path folder = home / std::string("\xbf\xdf");
  fs::create_directories(folder);
  const std::string pack = (folder / "cat.lumopack.zip").string();
  std::ofstream(pack, std::ios::binary) << "PK the pack";

  auto alias = pack_alias(home / "data" / "pack-links", pack);
  ASSERT_TRUE(alias.ok()) << alias.error_text();
  EXPECT_TRUE(alias->starts_with((home / "data" / "pack-links").string()));
  // The sign of char differs between platforms, so the high bit is tested instead of comparing
  // with 128.
  EXPECT_TRUE(std::ranges::all_of(*alias, [](char c) { return (c & 0x80) == 0; })) << *alias;
  std::ifstream through(*alias, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(through), {}), "PK the pack");

  auto again = pack_alias(home / "data" / "pack-links", pack);
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(*again, *alias);
  // No dog.lumopack.zip was written, so an alias must be given even when its target does not
  // exist.
  auto other = pack_alias(home / "data" / "pack-links", (folder / "dog.lumopack.zip").string());
  ASSERT_TRUE(other.ok());
  EXPECT_NE(*other, *alias);
}

TEST(pack_alias, says_why_when_no_link_can_be_made) {
  pack::testing::temp_folder home;
  // With a regular file at "data", "data/pack-links" cannot be created.
  std::ofstream(home / "data") << "a file where the folder belongs";
  auto alias = pack_alias(home / "data" / "pack-links", "/tmp/\xbf\xdf/cat.lumopack.zip");
  ASSERT_FALSE(alias.ok());
  EXPECT_TRUE(alias.error_text().starts_with("無法匯入這個路徑不是 UTF-8 的檔案（"))
      << alias.error_text();
}

}  // namespace
}  // namespace lumo::record
