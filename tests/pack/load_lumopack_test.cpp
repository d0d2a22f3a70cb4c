/*
 * Loads whole packs from disk and checks the resulting record or the exact error text. The fixture
 * writes each pack into its own temporary folder, and most tests reduce a load to one string
 * through error_of, so that success and failure are compared alike. The expected texts also fix
 * the order of the loader's steps: the manifest is parsed, then version and package name are
 * tested, then the state sprites, then the custom actions. Later tests cover the limit on entries,
 * loading with references in place of base64, and the closing of the archive.
 */
#include "pack/load_lumopack.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "many_entries_zip.hpp"
#include "pack_fixture.hpp"
#include "streamed_zip.hpp"
#include "temp_folder.hpp"
#include "zip_patch.hpp"

namespace lumo::pack {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Serves as a sprite that is present in the archive but refused as a picture, which sets it apart
// from a missing one.
const std::string not_png = "not a picture";

// Gives each test a folder of its own and helpers that write a pack and return its path, ready to
// hand to the loader.
class LoadLumopack : public ::testing::Test {
 protected:
  // The counter gives each pack its own file name, because some tests write several packs before
  // loading the first. Passing false for with_idle leaves out the default idle sprite, so a test
  // can omit it or supply its own through more.
  std::string pack(const std::string& manifest, const std::vector<zip_entry>& more = {},
                   bool with_idle = true) {
    const fs::path path = folder_ / ("pack" + std::to_string(++count_) + ".lumopack.zip");
    write_pack(path, manifest, more, with_idle);
    return path.string();
  }

  // A pack whose two entries come first among `filler` empty ones, `total` entries in all.
  std::string crowded_pack(std::uint64_t total) {
    const fs::path path = folder_ / ("crowded" + std::to_string(total) + ".lumopack.zip");
    // The manifest and the idle sprite count towards total, so 70000 asks for 69998 fillers. A
    // total below 2 would wrap around, as the type is unsigned.
    write_many_entries_zip(
        path, {{"manifest.json", manifest_with()}, {"sprites/idle.png", png_sprite()}}, total - 2);
    return path.string();
  }

  // The loader's answer, with the time it took printed for the record.
  static std::string timed_error_of(const std::string& path, const std::string& what) {
    const auto start = std::chrono::steady_clock::now();
    std::string error = error_of(path);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    // The time is printed but not compared with a limit, so a slow machine cannot fail the test.
    std::cout << what << ": " << took.count() << " ms\n";
    return error;
  }

  // Success becomes "(loaded)", so a load that fails unexpectedly shows its error text in the
  // test's output.
  static std::string error_of(const std::string& path) {
    const auto loaded = load_lumopack(path);
    return loaded ? "(loaded)" : loaded.error_text();
  }

  temp_folder folder_;
  // Raised before each use, so the first pack is number 1.
  int count_ = 0;
};

TEST_F(LoadLumopack, LoadsAPackWithOnlyTheIdleSprite) {
  const auto loaded = load_lumopack(pack(manifest_with()));
  ASSERT_TRUE(loaded) << loaded.error_text();
  EXPECT_EQ(loaded->package_name, "cat");
  EXPECT_EQ(loaded->display_name, "cat");
  EXPECT_EQ(loaded->text_of(loaded->idle), base64_of(png_sprite()));
  // An absent state sprite is no error and leaves its member empty; the idle sprite is required.
  EXPECT_FALSE(loaded->sleeping);
  EXPECT_FALSE(loaded->walking);
  EXPECT_FALSE(loaded->dragging);
  // The lengths used when the manifest gives none. They are listed for absent sprites too.
  const std::map<std::string, std::uint64_t> defaults = {
      {"idle", 3000}, {"sleeping", 5000}, {"walking", 1200}, {"dragging", 1200}};
  EXPECT_EQ(loaded->durations_ms, defaults);
  EXPECT_TRUE(loaded->custom_actions.empty());
}

TEST_F(LoadLumopack, LoadsAPackWrittenAsAStream) {
  const fs::path path = folder_ / "streamed.zip";
  write_streamed_zip(path,
                     {{"manifest.json", manifest_with()}, {"sprites/idle.png", png_sprite()}});
  EXPECT_EQ(error_of(path.string()), "(loaded)");
}

TEST_F(LoadLumopack, UsesTheFirstOfTwoEntriesWithTheSameName) {
  const fs::path path = folder_ / "twice.zip";
  // The second picture has a size the loader refuses, so the pack loads only if the first entry is
  // the one taken.
  write_streamed_zip(path, {{"manifest.json", manifest_with()},
                            {"sprites/idle.png", png_sprite()},
                            {"sprites/idle.png", png_sprite(512, 512)}});
  EXPECT_EQ(error_of(path.string()), "(loaded)");
}

TEST_F(LoadLumopack, LoadsEveryStateSprite) {
  // The three lengths differ, so a sprite stored under the wrong state would not match. The
  // walking sprite is deflated and has to come out as the original bytes.
  const std::string sleeping = png_sprite(1024, 1024, 30);
  const std::string walking = png_sprite(1024, 1024, 31);
  const std::string dragging = png_sprite(1024, 1024, 32);
  const auto loaded =
      load_lumopack(pack(manifest_with(), {{"sprites/sleeping.png", sleeping},
                                           {"sprites/walking.png", walking, ZIP_CM_DEFLATE},
                                           {"sprites/dragging.png", dragging}}));
  ASSERT_TRUE(loaded) << loaded.error_text();
  ASSERT_TRUE(loaded->sleeping && loaded->walking && loaded->dragging);
  EXPECT_EQ(loaded->text_of(*loaded->sleeping), base64_of(sleeping));
  EXPECT_EQ(loaded->text_of(*loaded->walking), base64_of(walking));
  EXPECT_EQ(loaded->text_of(*loaded->dragging), base64_of(dragging));
}

TEST_F(LoadLumopack, UsesLoopLengthsOnlyWithinTheirRange) {
  // The range is 250 to 60000 with both ends included. 249 and 60001 fall back to the defaults
  // 3000 and 1200 without an error, and keys that name no state, such as "Idle" with a capital,
  // are dropped.
  const auto loaded = load_lumopack(pack(manifest_with(
      R"("loop_durations_ms":{"idle":249,"sleeping":250,"walking":60000,"dragging":60001,"Idle":500,"run":7})")));
  ASSERT_TRUE(loaded) << loaded.error_text();
  const std::map<std::string, std::uint64_t> expected = {
      {"idle", 3000}, {"sleeping", 250}, {"walking", 60000}, {"dragging", 1200}};
  EXPECT_EQ(loaded->durations_ms, expected);
}

TEST_F(LoadLumopack, AcceptsSchemaVersionsThatBeginWithOneDot) {
  // The two characters "1." at the very start decide; what follows is not examined, and may even
  // be empty.
  for (const std::string version : {"1.0", "1.", "1.x", "1.2.3"}) {
    EXPECT_EQ(error_of(pack(R"({"schema_version":")" + version + R"(","package_name":"cat"})")),
              "(loaded)")
        << version;
  }
  // The refused version is quoted as written, so the empty one leaves the message ending in a
  // space.
  for (const std::string version : {"1", "2.0", "01.0", " 1.0", ""}) {
    EXPECT_EQ(error_of(pack(R"({"schema_version":")" + version + R"(","package_name":"cat"})")),
              "目前只支援 LumoPack 1.x，這份角色包是 " + version);
  }
  // An unquoted 1.0 already fails in the manifest reader, before the version is tested. The column
  // counts the bytes up to the end of the number: 18 before it and 3 of its own.
  EXPECT_EQ(error_of(pack(R"({"schema_version":1.0,"package_name":"cat"})")),
            "manifest.json 格式錯誤：invalid type: floating point `1.0`, expected a string at line "
            "1 column 21");
}

TEST_F(LoadLumopack, AcceptsOnlyLowerCaseAsciiPackageNames) {
  for (const std::string name : {"cat_01-b", "_", "-", "0"}) {
    EXPECT_EQ(error_of(pack(R"({"schema_version":"1.0","package_name":")" + name + R"("})")),
              "(loaded)")
        << name;
  }
  // An empty name is refused too, and letters outside ASCII do not count as lower case.
  for (const std::string name : {"Cat", "cat pack", "", "貓", "caté", "cat.pack"}) {
    EXPECT_EQ(error_of(pack(R"({"schema_version":"1.0","package_name":")" + name + R"("})")),
              "角色包 package_name 只能使用小寫英文字母、數字、底線和連字號")
        << name;
  }
}

TEST_F(LoadLumopack, FallsBackToThePackageNameForABlankDisplayName) {
  // Blankness is tested on the decoded text, so the escaped ideographic space U+3000 counts as
  // white space, while the zero-width space U+200B does not. A name that is not blank keeps its
  // outer spaces.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"("display_name":"  小貓 ")", "  小貓 "},
      {R"("display_name":"\u3000\u3000")", "cat"},
      {R"("display_name":"")", "cat"},
      {R"("display_name":" \t\n")", "cat"},
      {"", "cat"},
      {R"("display_name":"\u200b")", "\u200b"},
  };
  for (const auto& [member, shown] : cases) {
    const auto loaded = load_lumopack(pack(manifest_with(member)));
    ASSERT_TRUE(loaded) << loaded.error_text();
    EXPECT_EQ(loaded->display_name, shown) << member;
  }
}

TEST_F(LoadLumopack, TestsTheIdleSprite) {
  EXPECT_EQ(error_of(pack(manifest_with(), {}, false)), "角色包缺少必要檔案：sprites/idle.png");
  // 23 bytes end one short of the height, so the size cannot be read and the file counts as no
  // PNG.
  EXPECT_EQ(
      error_of(pack(manifest_with(), {{"sprites/idle.png", png_sprite().substr(0, 23)}}, false)),
      "sprites/idle.png 不是有效的 PNG 圖片");
  EXPECT_EQ(error_of(pack(manifest_with(), {{"sprites/idle.png", png_sprite(1024, 512)}}, false)),
            "sprites/idle.png 尺寸須為 1024 × 1024，收到 1024 × 512");
  // Entry names are matched with their case, so a capital S makes the sprite missing.
  EXPECT_EQ(error_of(pack(manifest_with(), {{"Sprites/idle.png", png_sprite()}}, false)),
            "角色包缺少必要檔案：sprites/idle.png");
}

TEST_F(LoadLumopack, ReportsTheEarliestStepsFault) {
  // Each pack has two faults, and the text shows which step comes first. The third has version 2.0
  // and an action without sprite_path: the missing field wins, so the whole manifest is parsed
  // before its version is tested. In the last, the broken dragging sprite wins over an action
  // whose sprite is not in the pack, so state sprites come before actions.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {pack(R"({"schema_version":"2.0","package_name":"Cat"})"),
       "目前只支援 LumoPack 1.x，這份角色包是 2.0"},
      {pack(R"({"schema_version":"1.0","package_name":"Cat"})", {}, false),
       "角色包 package_name 只能使用小寫英文字母、數字、底線和連字號"},
      {pack(
           R"({"schema_version":"2.0","package_name":"cat","custom_actions":[{"id":"a","display_name":"A","playback":"loop","duration_ms":300}]})"),
       "manifest.json 格式錯誤：missing field `sprite_path` at line 1 column 128"},
      {pack(manifest_with(), {{"sprites/sleeping.png", not_png}, {"sprites/walking.png", not_png}}),
       "sprites/sleeping.png 不是有效的 PNG 圖片"},
      {pack(manifest_with(), {{"sprites/walking.png", not_png}, {"sprites/dragging.png", not_png}}),
       "sprites/walking.png 不是有效的 PNG 圖片"},
      {pack(manifest_with(R"("custom_actions":[{"id":"A"}])"), {{"sprites/idle.png", not_png}},
            false),
       "manifest.json 格式錯誤：missing field `display_name` at line 1 column 73"},
      {pack(manifest_with(R"("custom_actions":[)" + action_json("Wave") + "]"),
            {{"sprites/dragging.png", not_png}}),
       "sprites/dragging.png 不是有效的 PNG 圖片"},
  };
  for (const auto& [path, text] : cases) EXPECT_EQ(error_of(path), text);
}

TEST_F(LoadLumopack, ReportsTheManifestsOwnFaults) {
  const fs::path folder_pack = folder_ / "folder.zip";
  // Names are matched from the root of the archive, so a pack zipped together with its enclosing
  // folder has no manifest.
  write_zip(folder_pack,
            {{"cat/manifest.json", manifest_with()}, {"cat/sprites/idle.png", png_sprite()}});
  EXPECT_EQ(error_of(folder_pack.string()), "角色包缺少必要檔案：manifest.json");
  // The filler alone is 1048576 bytes, so the text around it takes the manifest over the limit.
  EXPECT_EQ(error_of(pack(manifest_with(R"("x":")" + std::string(1048576, 'a') + "\""))),
            "檔案超過允許大小：manifest.json");
  // A byte order mark is not skipped; its first byte is where a value was expected.
  EXPECT_EQ(error_of(pack("\xEF\xBB\xBF" + manifest_with())),
            "manifest.json 格式錯誤：expected value at line 1 column 1");
  const std::string encrypted = (folder_ / "encrypted.zip").string();
  // An encrypted manifest is reported as missing, not as unreadable.
  write_zip(encrypted, {{"manifest.json", manifest_with(), ZIP_CM_DEFLATE, ZIP_EM_AES_256},
                        {"sprites/idle.png", png_sprite()}});
  EXPECT_EQ(error_of(encrypted), "角色包缺少必要檔案：manifest.json");
}

TEST_F(LoadLumopack, ReadsAManifestOfExactlyTheLimit) {
  std::string manifest = manifest_with();
  // Trailing spaces are legal after the JSON value, so the padding changes the size and nothing
  // else. The limit itself is still accepted; one byte more would be refused.
  manifest.resize(1048576, ' ');
  EXPECT_EQ(error_of(pack(manifest)), "(loaded)");
}

TEST_F(LoadLumopack, NeverLooksAtEntriesNoStepAsksFor) {
  // Each extra entry would cause trouble if it were opened: two compression or encryption cases, a
  // damaged one, and an action sprite that is no picture. The manifest lists no action, so even
  // the last is left alone.
  const std::string path = pack(manifest_with(), {{"notes.txt", "x", ZIP_CM_BZIP2},
                                                  {"secret.txt", "x", ZIP_CM_STORE, ZIP_EM_AES_128},
                                                  {"damaged.txt", std::string(100, 'd')},
                                                  {"sprites/actions/wave.png", not_png},
                                                  {"__MACOSX/._manifest.json", "junk"}});
  // Done after writing, because the checksum has to disagree with data that is already in the
  // archive.
  patch_entry(path, "damaged.txt", entry_field::crc, 0);
  EXPECT_EQ(error_of(path), "(loaded)");
}

TEST_F(LoadLumopack, LoadsAPackAmongTensOfThousandsOfOtherEntries) {
  // 70000 is more than the 65535 entries that the 16-bit counts of a plain ZIP can hold, so the
  // ZIP64 records are needed. 100000 is exactly the limit.
  for (const std::uint64_t total : {70000, 100000}) {
    SCOPED_TRACE(total);
    EXPECT_EQ(timed_error_of(crowded_pack(total), "loading " + std::to_string(total) + " entries"),
              "(loaded)");
  }
}

TEST_F(LoadLumopack, RefusesAnArchiveListingMoreEntriesThanAPackMayHoldBeforeReadingThem) {
  // 100001 is the first total refused. The manifest and idle sprite are both present, so the count
  // is the sole reason for the refusal.
  for (const std::uint64_t total : {100001, 500000}) {
    SCOPED_TRACE(total);
    EXPECT_EQ(timed_error_of(crowded_pack(total), "refusing " + std::to_string(total) + " entries"),
              "不是有效的 ZIP 角色包：the central directory lists " + std::to_string(total) +
                  " entries, more than the 100000 a pack may hold");
  }
}

TEST_F(LoadLumopack, GivesTheSameRecordForTheSamePathEveryTime) {
  const std::string path = pack(manifest_with(R"("custom_actions":[)" + action_json("wave") + "]"),
                                {{action_path("wave"), png_sprite()}});
  const auto first = load_lumopack(path);
  const auto second = load_lumopack(path);
  ASSERT_TRUE(first && second);
  // Comparing the whole JSON also covers the order of its members and actions.
  EXPECT_EQ(first->json, second->json);
}

// Turns the kept file bytes into a string for comparison. The member text_of of a loaded pack is a
// different thing: it gives the text that the record holds for a sprite.
std::string text_of(const entry_bytes& bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TEST_F(LoadLumopack, WritesReferencesAndKeepsThePngFilesWhenAskedTo) {
  const std::string walking = png_sprite(1024, 1024, 31);
  const std::string wave = png_sprite(1024, 1024, 40);
  const std::string path = pack(manifest_with(R"("custom_actions":[)" + action_json("wave") + "]"),
                                {{"sprites/walking.png", walking}, {action_path("wave"), wave}});
  const auto full = load_lumopack(path);
  // The second argument is the prefix of the references. Numbers follow the order of loading and
  // are given to present sprites only: idle gets 0, the absent sleeping sprite none, walking 1 and
  // the action 2. The same number is the index into sprite_files.
  const auto referenced = load_lumopack(path, "s7-");
  ASSERT_TRUE(full && referenced) << referenced.error_text();
  EXPECT_EQ(referenced->text_of(referenced->idle), "s7-0");
  EXPECT_FALSE(referenced->sleeping);
  ASSERT_TRUE(referenced->walking);
  EXPECT_EQ(referenced->text_of(*referenced->walking), "s7-1");
  ASSERT_EQ(referenced->custom_actions.size(), 1u);
  EXPECT_EQ(referenced->text_of(referenced->custom_actions[0].sprite), "s7-2");
  ASSERT_EQ(referenced->sprite_files.size(), 3u);
  EXPECT_EQ(text_of(referenced->sprite_files[0]), png_sprite());
  EXPECT_EQ(text_of(referenced->sprite_files[1]), walking);
  EXPECT_EQ(text_of(referenced->sprite_files[2]), wave);
  // Without a prefix the pictures are in the record as base64, and no files are kept beside it.
  EXPECT_TRUE(full->sprite_files.empty());

  // Apart from the sprite texts, both forms are the same record.
  std::string expected = full->json;
  // Putting each reference in place of its base64 text must give the other record byte for byte.
  // The pictures have 64, 31 and 40 bytes, so their texts differ in length. The replacing is done
  // on a copy, which leaves full as it was loaded.
  for (const auto& [full_text, reference] :
       {std::pair{full->text_of(full->idle), "s7-0"},
        std::pair{full->text_of(*full->walking), "s7-1"},
        std::pair{full->text_of(full->custom_actions[0].sprite), "s7-2"}}) {
    expected.replace(expected.find(full_text), full_text.size(), reference);
  }
  EXPECT_EQ(referenced->json, expected);
}

TEST_F(LoadLumopack, TestsEverySpriteAlsoWhenLoadingByReference) {
  // With a prefix no base64 goes into the record, yet the picture still has to be tested.
  const std::string path = pack(manifest_with(), {{"sprites/walking.png", not_png}});
  const auto loaded = load_lumopack(path, "s1-");
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error_text(), "sprites/walking.png 不是有效的 PNG 圖片");
}

TEST_F(LoadLumopack, ClosesThePackWhetherItLoadsOrNot) {
  const std::string good = pack(manifest_with());
  const std::string bad = pack(manifest_with(), {{"sprites/walking.png", not_png}});
  // Counts this process's open descriptors through Linux's /proc. The iterator holds one itself
  // while it counts, but it does so in both counts, so the comparison is not disturbed.
  const auto descriptors = [] {
    return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
  };
  const auto before = descriptors();
  EXPECT_EQ(error_of(good), "(loaded)");
  // This pack fails at a sprite, when the archive is already open, so it covers closing on the way
  // out of an error.
  EXPECT_EQ(error_of(bad), "sprites/walking.png 不是有效的 PNG 圖片");
  EXPECT_EQ(descriptors(), before);
}

}  // namespace
}  // namespace lumo::pack
