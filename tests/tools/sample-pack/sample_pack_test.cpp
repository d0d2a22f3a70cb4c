/*
 * Checks the sample pack from its parts to the finished archive. The pack tests look at the entry
 * names and sizes and parse the manifest; the zip_writer tests write archives into a scratch
 * folder and, where writing should succeed, open them again with libzip. The built entries are
 * shared between tests through one function, while each test that writes files makes its own
 * folder.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "manifest_writer.hpp"
#include "pack_entries.hpp"
#include "zip_writer.hpp"

namespace lumo::sample {
namespace {

namespace fs = std::filesystem;

const std::vector<pack_entry>& entries() {
  // Built on the first call and kept until the program ends, so references into it stay valid. A
  // failed build throws, which fails the calling test, and the next call tries again.
  static const std::vector<pack_entry> made = [] {
    auto built = sample_pack_entries();
    if (!built) throw std::runtime_error(built.error_text());
    return std::move(built).value();
  }();
  return made;
}

class scratch_folder {
 public:
  // Needs a running test: current_test_info() is null outside one. The seed and test name can
  // repeat from one run to the next, so leftovers are removed before the folder is made.
  scratch_folder()
      : path_(fs::temp_directory_path() /
              ("lumo-sample-pack-test-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~scratch_folder() { fs::remove_all(path_); }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

TEST(sample_pack, holds_the_manifest_four_state_sheets_and_two_action_sheets) {
  std::vector<std::string> names;
  for (const pack_entry& e : entries()) names.push_back(e.name);
  // Compares the order too: the manifest comes first, then the state sheets, then the actions.
  EXPECT_EQ(names,
            (std::vector<std::string>{"manifest.json", "sprites/idle.png", "sprites/walking.png",
                                      "sprites/sleeping.png", "sprites/dragging.png",
                                      "sprites/actions/wave.png", "sprites/actions/dance.png"}));
}

TEST(sample_pack, manifest_names_the_pack_its_loops_and_its_actions) {
  const std::string text = sample_manifest_json();
  rapidjson::Document doc;
  doc.Parse(text.c_str(), text.size());
  ASSERT_FALSE(doc.HasParseError());
  // Must hold before the lookups below, as RapidJSON's operator[] with a string key works on
  // objects only. A missing key trips its assertion rather than a test expectation.
  ASSERT_TRUE(doc.IsObject());
  EXPECT_STREQ(doc["schema_version"].GetString(), "1.0");
  EXPECT_STREQ(doc["package_name"].GetString(), "lumo-sample");
  EXPECT_STREQ(doc["display_name"].GetString(), "Lumo 小綠");

  const auto& loops = doc["loop_durations_ms"];
  ASSERT_EQ(loops.MemberCount(), 4u);
  EXPECT_EQ(loops["idle"].GetUint64(), 2400u);
  EXPECT_EQ(loops["walking"].GetUint64(), 800u);
  EXPECT_EQ(loops["sleeping"].GetUint64(), 4000u);
  EXPECT_EQ(loops["dragging"].GetUint64(), 900u);

  struct expected_action {
    const char* id;
    const char* display_name;
    const char* playback;
    std::uint64_t duration_ms;
    const char* sprite_path;
  };
  const expected_action expected[] = {
      {"wave", "揮手", "one-shot", 1600, "sprites/actions/wave.png"},
      {"dance", "跳舞", "loop", 1200, "sprites/actions/dance.png"},
  };
  const auto& actions = doc["custom_actions"];
  // Stops on a different count, so the loop never indexes past `expected`. Actions are matched by
  // position, not by id.
  ASSERT_EQ(actions.Size(), std::size(expected));
  for (rapidjson::SizeType i = 0; i < actions.Size(); ++i) {
    const auto& a = actions[i];
    // Exactly the five keys checked below, so an extra one fails as well.
    EXPECT_EQ(a.MemberCount(), 5u);
    EXPECT_STREQ(a["id"].GetString(), expected[i].id);
    EXPECT_STREQ(a["display_name"].GetString(), expected[i].display_name);
    EXPECT_STREQ(a["playback"].GetString(), expected[i].playback);
    EXPECT_EQ(a["duration_ms"].GetUint64(), expected[i].duration_ms);
    EXPECT_STREQ(a["sprite_path"].GetString(), expected[i].sprite_path);
  }
}

TEST(sample_pack, sheets_stay_well_under_a_mebibyte) {
  // The limit is 524288 bytes, half a mebibyte, and applies to the manifest as well as the sheets.
  for (const pack_entry& e : entries()) EXPECT_LT(e.bytes.size(), 512u * 1024u) << e.name;
}

TEST(zip_writer, writes_every_entry_deflated_and_unchanged) {
  const scratch_folder folder;
  const std::string path = folder / "lumo-sample.lumopack.zip";
  ASSERT_TRUE(write_zip(path, entries()).ok());

  int error = 0;
  // ZIP_CHECKCONS makes libzip compare the local headers with the central directory and refuse the
  // archive if they disagree.
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  ASSERT_NE(archive, nullptr) << "libzip error " << error;
  EXPECT_EQ(zip_get_num_entries(archive, 0), static_cast<zip_int64_t>(entries().size()));
  for (const pack_entry& e : entries()) {
    zip_stat_t stat;
    ASSERT_EQ(zip_stat(archive, e.name.c_str(), 0, &stat), 0) << e.name;
    EXPECT_EQ(stat.comp_method, ZIP_CM_DEFLATE) << e.name;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    ASSERT_EQ(zip_file_get_external_attributes(archive, stat.index, 0, &system, &attributes), 0);
    EXPECT_EQ(system, ZIP_OPSYS_UNIX) << e.name;
    // With Unix as the system, the upper 16 bits hold the file mode: 0100644 is a regular file
    // that its owner may write and others may read.
    EXPECT_EQ(attributes >> 16, 0100644u) << e.name;
    // The buffer below is sized from the expected bytes, so a longer stored entry has to be caught
    // here; the read would just stop early.
    ASSERT_EQ(stat.size, e.bytes.size()) << e.name;
    std::vector<std::uint8_t> read(e.bytes.size());
    zip_file_t* file = zip_fopen(archive, e.name.c_str(), 0);
    ASSERT_NE(file, nullptr) << e.name;
    EXPECT_EQ(zip_fread(file, read.data(), read.size()), static_cast<zip_int64_t>(read.size()));
    zip_fclose(file);
    EXPECT_EQ(read, e.bytes) << e.name;
  }
  // Closes the archive without writing anything back.
  zip_discard(archive);
}

TEST(zip_writer, replaces_a_file_already_at_the_path) {
  const scratch_folder folder;
  const std::string path = folder / "old.zip";
  // The stream is a temporary, so the text is flushed and the file closed before write_zip() runs.
  std::ofstream(path) << "not an archive";
  const std::vector<pack_entry> one{{"manifest.json", {'{', '}'}}};
  ASSERT_TRUE(write_zip(path, one).ok());

  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  ASSERT_NE(archive, nullptr) << "libzip error " << error;
  EXPECT_EQ(zip_get_num_entries(archive, 0), 1);
  zip_discard(archive);
}

TEST(zip_writer, reports_a_folder_that_does_not_exist) {
  const scratch_folder folder;
  const std::string path = folder / "missing" / "pack.zip";
  const auto written = write_zip(path, entries());
  ASSERT_FALSE(written.ok());
  // rfind() from position 0 can match only at the start, so this tests the prefix and leaves the
  // reason after the colon open.
  EXPECT_EQ(written.error_text().rfind("cannot write " + path + ": ", 0), 0u)
      << written.error_text();
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace lumo::sample
