/*
 * Builds a bare pack and a crowded one, loads each, and compares the size worked out from the
 * opened archive, the manifest and the shown name with the length of the JSON really produced.
 */
#include "pack/answer/expected_json_size.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pack/load_lumopack.hpp"
#include "pack/manifest/manifest_reader.hpp"
#include "pack_fixture.hpp"
#include "temp_folder.hpp"

namespace lumo::pack {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// The bound must never fall short, or the answer would be copied while it grows, and should not
// overshoot by much, since it is reserved.
TEST(ExpectedJsonSize, BoundsTheAnswerClosely) {
  temp_folder folder;
  // Decodes to six characters that JSON has to escape again, three as 2 bytes and three as 6. They
  // take 24 bytes in the answer, so a bound taken from the decoded length would fall short.
  const std::string escaped = R"(\"\\\n\u0001\u0002\u0003)";
  // Files of 1000, 1001 and 1002 bytes leave 1, 2 and 0 over a multiple of three, which covers
  // each form of base64 padding.
  const std::vector<std::pair<std::string, std::vector<zip_entry>>> packs = {
      {manifest_with(), {}},
      {manifest_with(R"("display_name":")" + escaped + escaped + R"(","custom_actions":[)" +
                     action_json("wave", escaped + "W") + "," +
                     action_json("nap", "N", "one-shot") + "]"),
       {{"sprites/walking.png", png_sprite(1024, 1024, 1000)},
        {"sprites/sleeping.png", png_sprite(1024, 1024, 1001), ZIP_CM_DEFLATE},
        {"sprites/dragging.png", png_sprite(1024, 1024, 1002)},
        {action_path("wave"), png_sprite(1024, 1024, 5000)},
        {action_path("nap"), png_sprite(1024, 1024, 7)}}},
  };
  for (const auto& [manifest_text, entries] : packs) {
    const fs::path path = folder / "pack.zip";
    write_pack(path, manifest_text, entries);
    const auto loaded = load_lumopack(path.string());
    ASSERT_TRUE(loaded) << loaded.error_text();
    const auto archive = open_pack_archive(path.string());
    const auto manifest = read_manifest(manifest_text);
    ASSERT_TRUE(archive && manifest);
    // The shown name is passed separately because the bare manifest has none and the loader then
    // falls back to the package name.
    const std::size_t bound = expected_json_size(*archive, *manifest, loaded->display_name);
    EXPECT_GE(bound, loaded->json.size());
    EXPECT_LE(bound, loaded->json.size() + 1024);
  }
}

}  // namespace
}  // namespace lumo::pack
