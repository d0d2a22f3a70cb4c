/*
 * Builds packs from a folder laid out like an author's and checks the archives that result.
 * author_folder supplies the input for the tests that build, and the archives land beside that
 * folder in the same temporary folder, where leaves_no_scratch can then look for remains. Together
 * the tests hold that equal input gives equal bytes, that entries have a fixed order, method and
 * time, and that a refused pack leaves the output path as it was.
 */
#include "building/build_pack.hpp"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <string>
#include <vector>

#include "author_fixture.hpp"
#include "pack_fixture.hpp"
#include "temp_folder.hpp"
#include "zip_patch.hpp"

namespace lumo::tools {
namespace {

using namespace pack::testing;
using namespace tools::testing;
namespace fs = std::filesystem;

// Makes the parent folders first, so a test can name a nested file directly.
void put(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  write_file(path, bytes);
}

// A pack folder as an author keeps it: the pack's files, and notes of their own.
fs::path author_folder(const temp_folder& under, const std::string& manifest) {
  const fs::path folder = under / "cat";
  put(folder / "manifest.json", manifest);
  put(folder / "sprites/idle.png", sheet_png());
  put(folder / "sprites/walking.png", sheet_png(0x5b8defff));
  put(folder / "sprites/actions/wave.png", sheet_png(0xe0457bff));
  put(folder / "notes.txt", "draw the tail");
  return folder;
}

// Lists the action wave, so the sheet sprites/actions/wave.png in author_folder belongs to the
// pack and is not left out.
const std::string good_manifest =
    manifest_with(R"("custom_actions":[)" + action_json("wave") + "]");

// Looks at the direct entries of `folder` only, so it must be given the folder that holds the
// output.
bool leaves_no_scratch(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(".lumo-pack-build-")) return false;
  }
  return true;
}

TEST(build_pack, gives_the_same_bytes_for_the_same_folder) {
  temp_folder under;
  const fs::path folder = author_folder(under, good_manifest);
  const auto first = build_pack(folder, under / "a.lumopack.zip");
  ASSERT_TRUE(first) << first.error_text();
  // Two separate results: build_pack can run to its end and still report, in checked.loaded, that
  // the player refuses the pack.
  ASSERT_TRUE(first->checked.loaded) << first->checked.loaded.error_text();
  // A later build, with the folder's files touched since, writes the very same archive.
  fs::last_write_time(folder / "sprites/idle.png", fs::file_time_type::clock::now());
  const auto second = build_pack(folder, under / "b.lumopack.zip");
  ASSERT_TRUE(second);
  EXPECT_EQ(read_file(under / "a.lumopack.zip"), read_file(under / "b.lumopack.zip"));
  // Files that do not go into the pack are reported by name.
  EXPECT_EQ(first->left_out, std::vector<std::string>{"notes.txt"});
  EXPECT_TRUE(leaves_no_scratch(under.path()));
}

TEST(build_pack, writes_the_entries_in_order_with_deflate_and_one_time) {
  temp_folder under;
  const fs::path output = under / "cat.lumopack.zip";
  ASSERT_TRUE(build_pack(author_folder(under, good_manifest), output));
  int code = 0;
  zip_t* archive = zip_open(output.c_str(), ZIP_RDONLY, &code);
  ASSERT_NE(archive, nullptr);
  std::vector<std::string> names;
  std::vector<time_t> times;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t stat;
    ASSERT_EQ(zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat), 0);
    // The string copies the name, which libzip owns and frees with the archive below.
    names.emplace_back(stat.name);
    times.push_back(stat.mtime);
    EXPECT_EQ(stat.comp_method, ZIP_CM_DEFLATE) << stat.name;
  }
  // Closes the archive without writing anything back.
  zip_discard(archive);
  EXPECT_EQ(names, (std::vector<std::string>{"manifest.json", "sprites/actions/wave.png",
                                             "sprites/idle.png", "sprites/walking.png"}));
  // Every entry must carry the time of the first one; a time taken from the files on disk could
  // differ between entries.
  EXPECT_EQ(std::ranges::count(times, times.front()), static_cast<long>(times.size()));
}

TEST(build_pack, writes_nothing_the_player_would_refuse) {
  temp_folder under;
  // The capital in "Cat" is what the player refuses: a package_name holds only a–z, 0–9, _ and -.
  const fs::path folder = author_folder(under, R"({"schema_version":"1.0","package_name":"Cat"})");
  const fs::path fresh = under / "fresh.lumopack.zip";
  const fs::path kept = under / "kept.lumopack.zip";
  // Stands in for a pack from an earlier build, which a refused build must not overwrite or
  // remove.
  put(kept, "an earlier pack");
  for (const fs::path& output : {fresh, kept}) {
    const auto built = build_pack(folder, output);
    // The call itself succeeds; the refusal shows in checked.loaded on the next line.
    ASSERT_TRUE(built) << built.error_text();
    EXPECT_FALSE(built->checked.loaded);
  }
  EXPECT_FALSE(fs::exists(fresh));
  EXPECT_EQ(read_file(kept), "an earlier pack");
  EXPECT_TRUE(leaves_no_scratch(under.path()));
}

TEST(build_pack, names_the_pack_after_its_folder) {
  // A trailing slash or "/./" must not yield an empty or dotted name: "packs/cat/./" still gives
  // packs/cat.lumopack.zip, beside the folder and not in it.
  const std::pair<fs::path, fs::path> cases[] = {
      {"cat", "cat.lumopack.zip"},
      {"cat/", "cat.lumopack.zip"},
      {"packs/Tabby Cat", "packs/Tabby Cat.lumopack.zip"},
      {"packs/cat/./", "packs/cat.lumopack.zip"},
  };
  for (const auto& [folder, pack] : cases) EXPECT_EQ(default_pack_path(folder), pack) << folder;
}

}  // namespace
}  // namespace lumo::tools
