/*
 * Runs the preview command on a small pack, then takes the animated PNGs it wrote apart and checks
 * their frame count, repeats, delays and pictures. chunks_of splits a file and checks the CRCs,
 * and read_animation gathers the data of each frame and wraps it as a still PNG that the ordinary
 * decoder can read. That way the animation is judged by a reader separate from the code that
 * writes it. A second test checks the delay fractions of sixteenth_of directly.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "author_fixture.hpp"
#include "drawing/png_decoder.hpp"
#include "pack_fixture.hpp"
#include "preview/animated_png.hpp"
#include "preview/contact_sheet.hpp"
#include "preview/preview_command.hpp"
#include "temp_folder.hpp"
#include "zip_patch.hpp"

namespace lumo::tools {
namespace {

using namespace pack::testing;
using namespace tools::testing;
namespace fs = std::filesystem;

using bytes = std::vector<std::uint8_t>;

// PNG stores its numbers with the highest byte first. Each byte is widened to unsigned before the
// shift, since one of 0x80 or more moved up by 24 would not fit a signed int. The caller must make
// sure four bytes are there.
std::uint32_t read_32(const bytes& in, std::size_t at) {
  return std::uint32_t{in[at]} << 24 | std::uint32_t{in[at + 1]} << 16 |
         std::uint32_t{in[at + 2]} << 8 | std::uint32_t{in[at + 3]};
}

std::uint16_t read_16(const bytes& in, std::size_t at) {
  return static_cast<std::uint16_t>(in[at] << 8 | in[at + 1]);
}

struct chunk {
  std::string type;
  bytes data;
};

// The chunks of a PNG file, each CRC checked.
std::vector<chunk> chunks_of(const bytes& file) {
  const std::string_view signature = "\x89PNG\r\n\x1a\n";
  EXPECT_TRUE(std::equal(signature.begin(), signature.end(), file.begin(),
                         [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }));
  std::vector<chunk> found;
  // A chunk takes 12 bytes besides its data: four each for the length, the type and the CRC. One
  // without data, such as IEND, is exactly 12 long, so the comparison has to allow equality.
  for (std::size_t at = signature.size(); at + 12 <= file.size();) {
    const std::uint32_t length = read_32(file, at);
    chunk c{std::string(file.begin() + at + 4, file.begin() + at + 8),
            bytes(file.begin() + at + 8, file.begin() + at + 8 + length)};
    // The CRC covers the type and the data but not the length field, hence the start at offset 4
    // and the 4 + length bytes.
    const uLong crc = crc32(0, file.data() + at + 4, 4 + length);
    EXPECT_EQ(read_32(file, at + 8 + length), static_cast<std::uint32_t>(crc)) << c.type;
    found.push_back(std::move(c));
    at += 12 + std::size_t{length};
  }
  return found;
}

// The reverse of chunks_of for a single chunk: length, type, data and CRC, with the length
// counting the data alone.
void put_chunk(bytes& out, const std::string& type, const bytes& data) {
  for (const int shift : {24, 16, 8, 0}) {
    out.push_back(static_cast<std::uint8_t>(data.size() >> shift));
  }
  // Marks where the CRC begins, since the length just written is not part of it. An index stays
  // valid when the vector grows, where a pointer might not.
  const std::size_t type_at = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0, out.data() + type_at, static_cast<uInt>(out.size() - type_at));
  for (const int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(crc >> shift));
}

// An APNG as a viewer reads it: how many frames and passes it announces, and each frame's delay
// and picture, each picture decoded as a still PNG of the animation's header and that frame's data.
struct animation {
  std::uint32_t frames = 0;
  std::uint32_t plays = 0;
  std::vector<std::pair<std::uint16_t, std::uint16_t>> delays;
  std::vector<drawing::image> pictures;
};

animation read_animation(const bytes& file) {
  animation read;
  bytes header;
  // fcTL and fdAT chunks share one count that starts at 0. With one data chunk a frame, the first
  // frame has fcTL 0 and its IDAT without a number, then come fcTL 1, fdAT 2, fcTL 3 and so on.
  std::uint32_t next_sequence = 0;
  std::vector<bytes> data;
  for (const chunk& c : chunks_of(file)) {
    if (c.type == "IHDR") header = c.data;
    if (c.type == "acTL") {
      read.frames = read_32(c.data, 0);
      read.plays = read_32(c.data, 4);
    }
    if (c.type == "fcTL") {
      EXPECT_EQ(read_32(c.data, 0), next_sequence++);
      // Each frame must be as wide and high as the whole picture. The stills below are rebuilt
      // with the animation's own header, which would not fit a smaller frame.
      EXPECT_EQ(read_32(c.data, 4), read_32(header, 0));
      EXPECT_EQ(read_32(c.data, 8), read_32(header, 4));
      read.delays.emplace_back(read_16(c.data, 20), read_16(c.data, 22));
      // A frame's fcTL comes before its data, so each one opens a new list, and the chunks that
      // follow are added to the last.
      data.emplace_back();
    }
    if (c.type == "IDAT") {
      // One list at this point means that exactly one fcTL came before the IDAT, so the picture a
      // plain PNG reader shows is also frame 1.
      EXPECT_EQ(data.size(), 1u) << "the first frame is the still picture";
      data.back().insert(data.back().end(), c.data.begin(), c.data.end());
    }
    if (c.type == "fdAT") {
      EXPECT_EQ(read_32(c.data, 0), next_sequence++);
      // The first four bytes of fdAT are the sequence number. What follows is the same compressed
      // data an IDAT would hold.
      data.back().insert(data.back().end(), c.data.begin() + 4, c.data.end());
    }
  }
  for (const bytes& frame : data) {
    bytes still = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    put_chunk(still, "IHDR", header);
    put_chunk(still, "IDAT", frame);
    put_chunk(still, "IEND", {});
    auto picture = drawing::decode_png(still);
    EXPECT_TRUE(picture) << picture.error_text();
    // A frame that fails to decode is left out, so the caller must check the number of pictures
    // before it pairs them with frames by index.
    if (picture) read.pictures.push_back(std::move(picture).value());
  }
  return read;
}

bytes file_bytes(const fs::path& path) {
  const std::string text = read_file(path);
  return bytes(text.begin(), text.end());
}

// Sixteen colours, one per frame, each figure on clear pixels.
std::array<std::uint32_t, 16> frame_colours() {
  std::array<std::uint32_t, 16> colours;
  for (std::size_t k = 0; k < colours.size(); ++k) {
    // Red and green change with each frame and stay within a byte, from 10 and 250 at the first to
    // 235 and 70 at the last. A frame out of order or repeated therefore shows the wrong colour.
    colours[k] = (static_cast<std::uint32_t>(k * 15 + 10) << 24) |
                 (static_cast<std::uint32_t>(250 - k * 12) << 16) | (0x40u << 8) | 0xffu;
  }
  return colours;
}

// Each sheet's animation holds its 16 frames in order, at the pet's size, each shown for a
// sixteenth of the pack's loop or duration; a one-shot action plays once and holds its last frame.
TEST(animated_preview, plays_every_frame_at_the_packs_own_timing) {
  temp_folder under;
  const auto colours = frame_colours();
  // The same sheet serves both states and both actions, so the animations can differ only in
  // timing and repeats.
  const std::string sheet = sheet_png(figures_image(colours));
  const fs::path archive = under / "cat.lumopack.zip";
  write_zip(archive,
            {{"manifest.json", manifest_with(R"("loop_durations_ms":{"idle":2500,"walking":100},)"
                                             R"("custom_actions":[)" +
                                             action_json("hop", "Hop", "one-shot", 1000) + "," +
                                             action_json("spin", "Spin", "loop", 59999) + "]")},
             {"sprites/idle.png", sheet},
             {"sprites/walking.png", sheet},
             {action_path("hop"), sheet},
             {action_path("spin"), sheet}});
  const fs::path shown = under / "shown";
  std::ostringstream out;
  // The files read below exist only if the preview succeeded, so a failure stops the test and
  // prints the report.
  ASSERT_EQ(run_preview(archive.string(), shown.string(), out), 0) << out.str();
  EXPECT_TRUE(has_lines_in_order(
      out.str(), {"idle: a loop of 2500 ms, 156.25 ms a frame -> " + (shown / "idle.png").string() +
                  ", " + (shown / "idle-animated.png").string()}))
      << out.str();
  struct expected_animation {
    fs::path file;
    std::uint32_t plays;
    // Each frame shows for a sixteenth of this.
    std::uint64_t loop_ms;
  };
  // In an APNG, 0 plays means repeat without end, so the loops have 0 and the one-shot action has
  // 1.
  const expected_animation cases[] = {
      {"idle-animated.png", 0, 2500},
      {"walking-animated.png", 0, 1200},  // 100 ms is no loop: the default
      {"actions/hop-animated.png", 1, 1000},
      {"actions/spin-animated.png", 0, 59999},
  };
  for (const expected_animation& c : cases) {
    SCOPED_TRACE(c.file.string());
    const animation read = read_animation(file_bytes(shown / c.file));
    EXPECT_EQ(read.frames, 16u);
    EXPECT_EQ(read.plays, c.plays);
    ASSERT_EQ(read.delays.size(), 16u);
    // The two sides are compared by cross multiplication, which avoids rounding. For 2500 ms the
    // delay equals 5/32 s, and 5 × 16000 = 2500 × 32 = 80000.
    for (const auto& [numerator, denominator] : read.delays) {
      // numerator / denominator seconds is exactly loop_ms / 16 milliseconds.
      EXPECT_EQ(std::uint64_t{numerator} * 16000, c.loop_ms * denominator)
          << numerator << "/" << denominator;
    }
    // The loop below indexes 16 pictures, and a frame that did not decode would leave the list
    // shorter.
    ASSERT_EQ(read.pictures.size(), 16u);
    for (std::size_t frame = 0; frame < 16; ++frame) {
      const drawing::image& picture = read.pictures[frame];
      ASSERT_EQ(picture.width, shown_frame_side);
      ASSERT_EQ(picture.height, shown_frame_side);
      const std::uint32_t colour = colours[frame];
      // (80, 80) lies on the figure and must have the frame's exact colour, while (2, 2) lies on
      // the clear pixels around it.
      EXPECT_EQ(picture.pixel(80, 80),
                (std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(colour >> 24),
                                             static_cast<std::uint8_t>(colour >> 16),
                                             static_cast<std::uint8_t>(colour >> 8), 255}))
          << "frame " << frame + 1;
      EXPECT_EQ(picture.pixel(2, 2)[3], 0) << "frame " << frame + 1;
    }
  }
}

TEST(animated_preview, gives_a_sixteenth_of_a_loop_exactly_where_it_can) {
  // The delay in seconds is loop / 16000, reduced: 250 gives 1/64 and 65535 gives 13107/3200.
  // 65537 shares no factor with 16000 and is too large for 16 bits, so 4096.06 ms becomes
  // 4096/1000. 2000001 would need about 125000 ms, which does not fit over 1000 either, and so
  // ends at 65535/1000.
  const std::pair<std::uint64_t, frame_delay> cases[] = {
      {1600, {1, 10}},
      {250, {1, 64}},
      {60000, {15, 4}},
      {1001, {1001, 16000}},
      {65535, {13107, 3200}},
      {2000000, {125, 1}},
      // Past what the 16-bit fields hold as a fraction: to the millisecond, then the longest.
      {65537, {4096, 1000}},
      {2000001, {65535, 1000}},
  };
  for (const auto& [loop, delay] : cases) {
    const frame_delay found = sixteenth_of(loop);
    EXPECT_EQ(found.numerator, delay.numerator) << loop;
    EXPECT_EQ(found.denominator, delay.denominator) << loop;
  }
}

}  // namespace
}  // namespace lumo::tools
