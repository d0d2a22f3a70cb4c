/*
 * Runs the preview command on whole packs and reads back what it leaves: the return code, the
 * report lines and the PNG contact sheets. Apart from the sample pack, the packs are written into
 * a temporary folder, run_preview draws them, and picture_at decodes the sheets so that their
 * pixels can be held against the colours painted into the source frames. Packs that cannot be
 * shown in full must return 1 with a line that names the trouble.
 */
#include "preview/preview_command.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "author_fixture.hpp"
#include "drawing/png_decoder.hpp"
#include "pack_fixture.hpp"
#include "preview/contact_sheet.hpp"
#include "temp_folder.hpp"
#include "zip_patch.hpp"

namespace lumo::tools {
namespace {

using namespace pack::testing;
using namespace tools::testing;
namespace fs = std::filesystem;

// A file that does not decode throws with its path and the decoder's text, which fails the calling
// test. decode_png is handed a view into bytes, so the string has to live until the call returns.
drawing::image picture_at(const fs::path& path) {
  const std::string bytes = read_file(path);
  auto decoded =
      drawing::decode_png({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  if (!decoded) throw std::runtime_error(path.string() + ": " + decoded.error_text());
  return std::move(decoded).value();
}

TEST(preview_command, draws_one_contact_sheet_per_sheet_of_the_sample_pack) {
  temp_folder under;
  const fs::path shown = under / "shown";
  std::ostringstream out;
  ASSERT_EQ(run_preview(LUMO_SAMPLE_PACK, shown.string(), out), 0) << out.str();
  // Each report line ends with two paths, the still sheet and its animated twin, such as idle.png
  // and idle-animated.png. The loop below decodes the still ones.
  const auto both = [&](const std::string& stem) {
    return (shown / (stem + ".png")).string() + ", " + (shown / (stem + "-animated.png")).string();
  };
  for (const std::string name : {"idle.png", "sleeping.png", "walking.png", "dragging.png",
                                 "actions/wave.png", "actions/dance.png"}) {
    const drawing::image sheet = picture_at(shown / name);
    EXPECT_EQ(sheet.width, contact_sheet_width()) << name;
    EXPECT_EQ(sheet.height, contact_sheet_height()) << name;
  }
  // The time of a frame is the whole length over sixteen, so 900 ms gives 56.25, and the fraction
  // has to be printed.
  EXPECT_TRUE(has_lines_in_order(
      out.str(),
      {"idle: a loop of 2400 ms, 150 ms a frame -> " + both("idle"),
       "sleeping: a loop of 4000 ms, 250 ms a frame -> " + both("sleeping"),
       "walking: a loop of 800 ms, 50 ms a frame, drawn facing right (mirrored for walks to the "
       "left) -> " +
           both("walking"),
       "dragging: a loop of 900 ms, 56.25 ms a frame -> " + both("dragging"),
       "wave (揮手): one-shot, 1600 ms, 100 ms a frame, then frame 16 stays -> " +
           both("actions/wave"),
       "dance (跳舞): loop, 1200 ms, 75 ms a frame -> " + both("actions/dance")}))
      << out.str();
}

// Sixteen opaque colours, one per frame.
std::array<std::uint32_t, 16> frame_colours() {
  std::array<std::uint32_t, 16> colours;
  for (std::size_t k = 0; k < colours.size(); ++k) {
    // Red runs from 10 up to 235 and green from 250 down to 70, so both fit in a byte and no two
    // frames share a colour.
    colours[k] = (static_cast<std::uint32_t>(k * 15 + 10) << 24) |
                 (static_cast<std::uint32_t>(250 - k * 12) << 16) | (0x40u << 8) | 0xffu;
  }
  return colours;
}

// Red sits in the top byte: frame 0's 0x0afa40ff becomes 10, 250, 64, 255.
std::array<std::uint8_t, 4> rgba_of(std::uint32_t colour) {
  return {static_cast<std::uint8_t>(colour >> 24), static_cast<std::uint8_t>(colour >> 16),
          static_cast<std::uint8_t>(colour >> 8), static_cast<std::uint8_t>(colour)};
}

// Each numbered box on each background holds its own frame, at the size the pet shows it.
void expect_frames_in_their_boxes(const drawing::image& sheet) {
  const auto colours = frame_colours();
  for (std::size_t background = 0; background < contact_backgrounds.size(); ++background) {
    for (int frame = 0; frame < 16; ++frame) {
      SCOPED_TRACE(std::string(contact_backgrounds[background]) + " frame " +
                   std::to_string(frame + 1));
      const auto colour = rgba_of(colours[static_cast<std::size_t>(frame)]);
      const auto [x, y] = frame_origin(static_cast<int>(background), frame);
      // Three corners and the centre must hold the exact colour, which catches a box that is
      // shifted or too small.
      for (const auto& [dx, dy] : {std::pair{0, 0}, {159, 159}, {80, 80}, {159, 0}}) {
        EXPECT_EQ(sheet.pixel(x + dx, y + dy), colour);
      }
      // One pixel past the right and bottom edges the colour must have ended, so the box is not
      // larger than 160 by 160 either.
      EXPECT_NE(sheet.pixel(x + 160, y + 80), colour);
      EXPECT_NE(sheet.pixel(x + 80, y + 160), colour);
    }
  }
}

// The archive and the folder hold the same manifest and sheet. With no output folder given, both
// names lead to colours-preview beside them, so one set of checks serves both.
TEST(preview_command, puts_each_frame_in_its_numbered_box_from_a_pack_or_a_folder) {
  temp_folder under;
  const std::string sheet = sheet_png(frames_image(frame_colours()));
  const fs::path archive = under / "colours.lumopack.zip";
  write_zip(archive, {{"manifest.json", manifest_with()}, {"sprites/idle.png", sheet}});
  const fs::path folder = under / "colours";
  fs::create_directories(folder / "sprites");
  write_file(folder / "manifest.json", manifest_with());
  write_file(folder / "sprites/idle.png", sheet);
  for (const fs::path& source : {archive, folder}) {
    std::ostringstream out;
    ASSERT_EQ(run_preview(source.string(), std::nullopt, out), 0) << out.str();
    // The pack brings no sleeping sheet, so the idle frames are spread over 5000 ms, and 5000 / 16
    // = 312.5.
    EXPECT_TRUE(has_lines_in_order(
        out.str(), {"sleeping: no sheet: the idle sheet plays instead, a loop of 5000 ms, 312.5 "
                    "ms a frame"}))
        << out.str();
    expect_frames_in_their_boxes(picture_at(under / "colours-preview" / "idle.png"));
    // Both runs write to the same place; without this the second could pass on pictures left by
    // the first.
    fs::remove_all(under / "colours-preview");
  }
}

TEST(preview_command, says_what_it_could_not_show) {
  struct failing_case {
    std::string name;
    std::vector<zip_entry> entries;
    std::vector<std::string> lines;
  };
  // The first two packs fail as a whole, the other three on a single sheet, so there the line
  // starts with the name of the sheet. The last sprite gets past the size rule and is refused by
  // the decoder.
  const failing_case cases[] = {
      {"no_manifest",
       {{"sprites/idle.png", sheet_png()}},
       {"角色包缺少必要檔案：manifest.json", "lumo-pack check lists every problem of a pack"}},
      {"broken_manifest",
       {{"manifest.json", "{"}, {"sprites/idle.png", sheet_png()}},
       {"manifest.json 格式錯誤：EOF while parsing an object at line 1 column 1"}},
      {"no_idle",
       {{"manifest.json", manifest_with()}},
       {"idle: 角色包缺少必要檔案：sprites/idle.png"}},
      {"small_walking",
       {{"manifest.json", manifest_with()},
        {"sprites/idle.png", sheet_png()},
        {"sprites/walking.png", png_sprite(512, 512)}},
       {"walking: sprites/walking.png 尺寸須為 1024 × 1024，收到 512 × 512"}},
      {"undecodable_dragging",
       {{"manifest.json", manifest_with()},
        {"sprites/idle.png", sheet_png()},
        {"sprites/dragging.png", png_sprite()}},
       {"dragging: sprites/dragging.png cannot be decoded: IHDR: CRC error"}},
  };
  for (const failing_case& c : cases) {
    temp_folder under;
    const fs::path archive = under / "pack.zip";
    write_zip(archive, c.entries);
    std::ostringstream out;
    EXPECT_EQ(run_preview(archive.string(), (under / "shown").string(), out), 1) << c.name;
    EXPECT_TRUE(has_lines_in_order(out.str(), c.lines)) << c.name << "\n" << out.str();
  }
}

TEST(preview_command, writes_beside_the_pack_when_no_folder_is_named) {
  // The ending .lumopack.zip or .zip is dropped and a trailing slash ignored, while another ending
  // such as .pack stays part of the name.
  const std::pair<std::string, fs::path> cases[] = {
      {"cat.lumopack.zip", "cat-preview"},
      {"packs/cat.zip", "packs/cat-preview"},
      {"packs/cat/", "packs/cat-preview"},
      {"cat.pack", "cat.pack-preview"},
  };
  for (const auto& [pack, folder] : cases) EXPECT_EQ(default_preview_folder(pack), folder) << pack;
}

}  // namespace
}  // namespace lumo::tools
