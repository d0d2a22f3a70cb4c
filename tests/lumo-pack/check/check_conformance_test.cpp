#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "check/check_pack.hpp"
#include "corpus_files.hpp"
#include "pack/load_lumopack.hpp"
#include "pack_fixture.hpp"
#include "temp_folder.hpp"
#include "zip_patch.hpp"

namespace lumo::tools {
namespace {

using namespace pack::testing;
namespace fs = std::filesystem;

const fs::path corpora = LUMO_CONFORMANCE_DIR;

// `check` agrees with the player: it finds a problem exactly when the player refuses the pack,
// and the first it finds is the one the player names.
void expect_the_players_verdict(const fs::path& path) {
  const pack_check checked = check_pack(path.string());
  const auto player = pack::load_lumopack(path.string());
  ASSERT_EQ(checked.loaded.ok(), player.ok());
  EXPECT_FALSE(checked.player_found_more);
  const auto first = std::ranges::find_if(checked.found, &finding::refuses);
  if (player) {
    EXPECT_EQ(first, checked.found.end()) << first->text;
  } else {
    ASSERT_NE(first, checked.found.end()) << player.error_text();
    EXPECT_EQ(first->text, player.error_text());
  }
}

// Third-party JSON parsing cases as manifests, whole and as the value of a member nobody reads.
TEST(check_conformance, agrees_with_the_player_on_every_json_case) {
  const std::vector<fs::path> files = files_in(corpora / "json", ".json");
  ASSERT_GT(files.size(), 300u);
  temp_folder folder;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const std::string json = read_file(file);
    const fs::path whole = folder / "whole.zip";
    write_pack(whole, json);
    expect_the_players_verdict(whole);
    const fs::path wrapped = folder / "wrapped.zip";
    write_pack(wrapped, manifest_with("\"extra\":" + json));
    expect_the_players_verdict(wrapped);
  }
}

// Damaged, inconsistent, encrypted and unusual archives from libzip's own regression suite.
TEST(check_conformance, agrees_with_the_player_on_every_libzip_archive) {
  const std::vector<fs::path> files = files_in(corpora / "zip", ".zip");
  ASSERT_GT(files.size(), 150u);
  temp_folder folder;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const fs::path copy = folder / "copy.zip";
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    expect_the_players_verdict(copy);
  }
}

}  // namespace
}  // namespace lumo::tools
