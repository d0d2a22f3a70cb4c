/*
 * Checks the JSON text that a pack path is turned into. One test compares the whole text byte for
 * byte, which fixes the member order and the absence of spaces; others parse it with RapidJSON to
 * check types and that names survive escaping. The last shows that a failed load passes its
 * message on.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <string>

#include "pack/load_pack_json.hpp"
#include "pack_fixture.hpp"
#include "temp_folder.hpp"

namespace lumo::pack {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class LoadedPackJson : public ::testing::Test {
 protected:
  // The "(failed) " prefix is not JSON, so a pack that does not load fails the comparison or the
  // parse and shows its error. Each call writes to the same path.
  std::string json_of(const std::string& manifest, const std::vector<zip_entry>& more = {}) {
    const fs::path path = folder_ / "pack.zip";
    write_pack(path, manifest, more);
    const auto json = load_pack_json(path.string());
    return json ? *json : "(failed) " + json.error_text();
  }

  // Removed with the fixture, so a test's packs do not reach the next test.
  temp_folder folder_;
};

TEST_F(LoadedPackJson, WritesCompactJsonWithMembersInTheirOrder) {
  const std::string idle = png_sprite();
  const std::string walking = png_sprite(1024, 1024, 25);
  const std::string wave = png_sprite(1024, 1024, 26);
  const std::string json = json_of(
      manifest_with(
          R"("display_name":"Kitty","loop_durations_ms":{"walking":900},"custom_actions":[)" +
          action_json("wave", " Wave ", "one-shot", 1500) + "]"),
      {{"sprites/walking.png", walking}, {action_path("wave"), wave}});
  // Absent sprites are written as null, not left out. The durations stand in alphabetical order,
  // unlike the sprites, with 900 from the manifest and defaults for the rest. The action's name
  // loses its outer spaces.
  EXPECT_EQ(
      json,
      R"({"package_name":"cat","display_name":"Kitty","idle":")" + base64_of(idle) +
          R"(","sleeping":null,"walking":")" + base64_of(walking) +
          R"(","dragging":null,"durations_ms":{"dragging":1200,"idle":3000,"sleeping":5000,"walking":900},"custom_actions":[{"id":"wave","display_name":"Wave","playback":"one-shot","duration_ms":1500,"sprite":")" +
          base64_of(wave) + R"("}]})");
}

TEST_F(LoadedPackJson, WritesAnEmptyActionListAndAllFourDurations) {
  const std::string json = json_of(manifest_with());
  rapidjson::Document document;
  document.Parse(json.c_str(), json.size());
  // Has to stop the test here, because looking up a member is valid only on a parsed object.
  ASSERT_FALSE(document.HasParseError()) << json;
  EXPECT_TRUE(document["sleeping"].IsNull());
  EXPECT_TRUE(document["walking"].IsNull());
  EXPECT_TRUE(document["dragging"].IsNull());
  ASSERT_TRUE(document["custom_actions"].IsArray());
  EXPECT_EQ(document["custom_actions"].Size(), 0u);
  const auto& durations = document["durations_ms"];
  // All states have a duration, even the three whose sprite is null.
  ASSERT_EQ(durations.MemberCount(), 4u);
  for (const char* state : {"idle", "sleeping", "walking", "dragging"}) {
    ASSERT_TRUE(durations.HasMember(state)) << state;
    EXPECT_TRUE(durations[state].IsUint64()) << state;
  }
}

TEST_F(LoadedPackJson, EscapesNamesSoTheyReadBackUnchanged) {
  // The raw string holds JSON escapes. The manifest reader decodes them, the writer escapes the
  // result again and RapidJSON decodes that, so the name makes a full round trip. GetString ends
  // at a NUL, which this name does not contain.
  const std::string json = json_of(manifest_with(R"("display_name":"\"Tab\"\t\\ \u0001 小貓")"));
  rapidjson::Document document;
  document.Parse(json.c_str(), json.size());
  ASSERT_FALSE(document.HasParseError()) << json;
  EXPECT_EQ(std::string(document["display_name"].GetString()), "\"Tab\"\t\\ \x01 小貓");
}

TEST_F(LoadedPackJson, GivesTheErrorTextUnchanged) {
  // Nothing was written to this path, so the load fails at its first step.
  const auto json = load_pack_json((folder_ / "missing.zip").string());
  ASSERT_FALSE(json);
  EXPECT_EQ(json.error_text(), "找不到 LumoPack 檔案，請重新匯入。");
}

}  // namespace
}  // namespace lumo::pack
