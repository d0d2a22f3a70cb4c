/*
 * Checks how the loader treats a manifest's custom actions: which values it accepts, which error
 * text it gives, and which fault wins when there are several. Each test describes a pack as an
 * actions_case, the CustomActions fixture writes it to disk and loads it, and the outcome comes
 * back as a single string to compare. Several cases carry a second fault on purpose, because the
 * order of the loader's checks is part of what is pinned down here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pack/load_lumopack.hpp"
#include "pack/sprites/base64.hpp"
#include "pack_fixture.hpp"
#include "temp_folder.hpp"
#include "zip_patch.hpp"

namespace lumo::pack {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// The actions of one pack, each given as its JSON object and the sprite entries the pack holds.
struct actions_case {
  std::vector<std::string> actions;
  std::vector<zip_entry> sprites;
};

class CustomActions : public ::testing::Test {
 protected:
  // Joins the actions with commas into one custom_actions array and returns the path of the
  // finished archive. The counter gives each pack a file name of its own, so a test can write many
  // without overwriting an earlier one.
  std::string pack(const actions_case& given) {
    std::string list;
    for (const std::string& action : given.actions) list += (list.empty() ? "" : ",") + action;
    const fs::path path = folder_ / ("pack" + std::to_string(++count_) + ".zip");
    write_pack(path, manifest_with(R"("custom_actions":[)" + list + "]"), given.sprites);
    return path.string();
  }

  // Success is turned into the text "(loaded)", so accepted and refused packs can be compared in
  // the same way.
  std::string error_of(const actions_case& given) {
    const auto loaded = load_lumopack(pack(given));
    return loaded ? "(loaded)" : loaded.error_text();
  }

  // One action of that id with everything else valid, and its sprite.
  std::string error_of_action(const std::string& id, const std::string& display_name = "Wave",
                              const std::string& playback = "loop",
                              std::uint64_t duration_ms = 1000) {
    // The sprite is stored where the id says it belongs, so a refusal comes from the value under
    // test and not from a missing file.
    return error_of({{action_json(id, display_name, playback, duration_ms)},
                     {{action_path(id), png_sprite()}}});
  }

  // GoogleTest builds a new fixture for each test, so the folder and the counter start afresh
  // every time.
  temp_folder folder_;
  int count_ = 0;
};

TEST_F(CustomActions, LoadsActionsInManifestOrder) {
  const std::string wave_sprite = png_sprite(1024, 1024, 40);
  const std::string nap_sprite = png_sprite(1024, 1024, 41);
  // The archive holds nap before wave and the manifest lists wave first, so the order checked
  // below can come only from the manifest.
  const auto loaded = load_lumopack(pack(
      {{action_json("wave", "  揮手 ", "one-shot", 250), action_json("nap", "Nap", "loop", 60000)},
       {{action_path("nap"), nap_sprite, ZIP_CM_DEFLATE}, {action_path("wave"), wave_sprite}}}));
  ASSERT_TRUE(loaded) << loaded.error_text();
  ASSERT_EQ(loaded->custom_actions.size(), 2u);
  const LoadedCustomAction& wave = loaded->custom_actions[0];
  EXPECT_EQ(wave.id, "wave");
  EXPECT_EQ(wave.display_name, "揮手");
  EXPECT_EQ(wave.playback, "one-shot");
  EXPECT_EQ(wave.duration_ms, 250u);
  // The loaded sprite is expected as the base64 text of the PNG file's own bytes, not as decoded
  // pixels.
  std::string encoded(base64_length(wave_sprite.size()), '\0');
  encode_base64(reinterpret_cast<const std::uint8_t*>(wave_sprite.data()), wave_sprite.size(),
                encoded.data());
  EXPECT_EQ(loaded->text_of(wave.sprite), encoded);
  EXPECT_EQ(loaded->custom_actions[1].id, "nap");
  EXPECT_EQ(loaded->custom_actions[1].duration_ms, 60000u);
}

TEST_F(CustomActions, AllowsTwentyActionsAndNoMore) {
  actions_case twenty;
  for (int i = 0; i < 20; ++i) {
    std::string id = "a";
    id += std::to_string(i);
    twenty.actions.push_back(action_json(id));
    twenty.sprites.push_back({action_path(id), png_sprite()});
  }
  EXPECT_EQ(error_of(twenty), "(loaded)");
  actions_case twenty_one = twenty;
  // The count is tested before any action, so the first action's own fault never shows.
  twenty_one.actions.front() = action_json("Bad", "", "jump", 1);
  twenty_one.actions.push_back(action_json("a20"));
  EXPECT_EQ(error_of(twenty_one), "自訂動作最多支援 20 個");
}

TEST_F(CustomActions, AcceptsOnlyWellFormedIds) {
  // An id has 1 to 48 characters, lower-case letters, digits, '-' or '_', and starts with a letter
  // or digit. Both sides of the length limit are tried, 48 and 49.
  for (const std::string& id :
       std::vector<std::string>{"a", "wave-", "wave_2", "9", std::string(48, 'x')}) {
    EXPECT_EQ(error_of_action(id), "(loaded)") << id;
  }
  for (const std::string& id : std::vector<std::string>{"", std::string(49, 'x'), "Wave", "-wave",
                                                        "_wave", "wave 1", "wavé"}) {
    EXPECT_EQ(error_of_action(id), "自訂動作識別碼格式不正確：" + id) << id;
  }
}

TEST_F(CustomActions, RefusesAnIdUsedTwice) {
  // The second action also has an empty name, no playback word and a zero duration, yet the
  // repeated id is what gets reported, so that check comes before those.
  EXPECT_EQ(error_of({{action_json("wave"), action_json("wave", "", "", 0)},
                      {{action_path("wave"), png_sprite()}}}),
            "自訂動作識別碼重複：wave");
}

TEST_F(CustomActions, TestsTheDisplayNameAsWrittenAndTrimsIt) {
  const std::string sixty_three(63, 'n');
  EXPECT_EQ(error_of_action("wave", "  揮手 "), "(loaded)");
  EXPECT_EQ(error_of_action("wave", std::string(64, 'n')), "(loaded)");
  // The limit of 64 counts characters, not bytes: 1 + 62 + 1 is 64 characters but 68 bytes in
  // UTF-8.
  EXPECT_EQ(error_of_action("wave", "揮" + std::string(62, 'n') + "\u3000"), "(loaded)");
  for (const std::string& name : std::vector<std::string>{
           "", " ", "\u3000\u00a0", " " + sixty_three + " ", std::string(65, 'n')}) {
    EXPECT_EQ(error_of_action("wave", name), "自訂動作名稱無效：wave") << name;
  }
}

TEST_F(CustomActions, AcceptsOnlyTheTwoPlaybackWords) {
  for (const std::string playback : {"loop", "one-shot"}) {
    EXPECT_EQ(error_of_action("wave", "Wave", playback), "(loaded)");
  }
  // The word has to match exactly: "loop " fails on its trailing space, so unlike the display name
  // it is not trimmed.
  for (const std::string playback : {"Loop", "oneshot", "one_shot", "", "loop "}) {
    EXPECT_EQ(error_of_action("wave", "Wave", playback), "自訂動作播放方式無效：wave") << playback;
  }
}

TEST_F(CustomActions, AcceptsDurationsFrom250To60000) {
  for (const std::uint64_t duration : {250u, 60000u}) {
    EXPECT_EQ(error_of_action("wave", "Wave", "loop", duration), "(loaded)");
  }
  // Both limits are inclusive, and the values one step outside, 249 and 60001, are refused.
  for (const std::uint64_t duration : {0u, 249u, 60001u}) {
    EXPECT_EQ(error_of_action("wave", "Wave", "loop", duration), "自訂動作播放時間超出範圍：wave");
  }
}

TEST_F(CustomActions, WantsTheSpritePathThatFollowsFromTheId) {
  for (const std::string path : {"sprites/actions/Wave.png", "actions/wave.png",
                                 "./sprites/actions/wave.png", "sprites/actions/wave.PNG"}) {
    // The sprite really is stored under the odd path, so the refusal is about the path itself and
    // not about a file that cannot be found.
    EXPECT_EQ(error_of({{action_json("wave", "Wave", "loop", 1000, path)}, {{path, png_sprite()}}}),
              "自訂動作圖片路徑不正確：wave");
  }
  EXPECT_EQ(error_of({{action_json("wave")}, {}}), "角色包缺少必要檔案：sprites/actions/wave.png");
}

TEST_F(CustomActions, ReportsTheFirstActionsFaultFirst) {
  // Wave lacks its sprite and nap has a duration of 1. The missing sprite is reported, so an
  // action is checked through to its picture before the next one is looked at.
  EXPECT_EQ(error_of({{action_json("wave"), action_json("nap", "Nap", "loop", 1)},
                      {{action_path("nap"), png_sprite()}}}),
            "角色包缺少必要檔案：sprites/actions/wave.png");
  // The same holds for the picture's size: wave's 512 × 512 is reported before the bad id Nap.
  EXPECT_EQ(error_of({{action_json("wave"), action_json("Nap", "", "", 1)},
                      {{action_path("wave"), png_sprite(512, 512)}}}),
            "sprites/actions/wave.png 尺寸須為 1024 × 1024，收到 512 × 512");
}

TEST_F(CustomActions, BoundsEachActionSprite) {
  const std::string path = pack({{action_json("wave")}, {{action_path("wave"), png_sprite()}}});
  // The entry now claims one byte more than 16 MiB, and that claim alone is enough to have it
  // refused. The sprite below, at exactly 16777216 bytes, still loads.
  patch_entry(path, action_path("wave"), entry_field::uncompressed_size, 16777217);
  const auto loaded = load_lumopack(path);
  EXPECT_EQ(loaded.error_text(), "檔案超過允許大小：sprites/actions/wave.png");
  EXPECT_EQ(error_of({{action_json("wave")},
                      {{action_path("wave"), png_sprite(1024, 1024, 16777216), ZIP_CM_DEFLATE}}}),
            "(loaded)");
}

TEST_F(CustomActions, BoundsTheSpritesOfAllActionsTogetherBeforeTestingThemAsPng) {
  actions_case five;
  for (const std::string id : {"a", "b", "c", "d"}) {
    five.actions.push_back(action_json(id));
    // Four sprites of 16 MiB fill the 64 MiB exactly. They are deflated in the archive, so it is
    // the unpacked size that counts.
    five.sprites.push_back({action_path(id), png_sprite(1024, 1024, 16777216), ZIP_CM_DEFLATE});
  }
  five.actions.push_back(action_json("e"));
  // This single byte tips the total over. It is no PNG either, so the expected text also shows
  // that the total is tested first.
  five.sprites.push_back({action_path("e"), "x"});
  EXPECT_EQ(error_of(five), "自訂動作圖片總大小超過 64 MiB");
  // The action goes but its sprite entry stays in the archive, so an entry that no action names
  // does not count towards the total.
  five.actions.pop_back();
  EXPECT_EQ(error_of(five), "(loaded)");
}

}  // namespace
}  // namespace lumo::pack
