/*
 * Tests the drawn sheets of the sample pack, running each test once for every state and every
 * action. The list built by every_sheet feeds the parameterised suite, drawn renders a sheet on
 * first use and keeps it, and frame_pixels cuts single frames out for comparison or measurement.
 * The tests look at the layout of the grid, the change between frames, the clear border, the
 * position of the figure and the PNG made from a sheet. They can run in any order, since the cache
 * is all they share and its images are handed out as const.
 */
#include "sheet.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <ostream>
#include <string>

#include "animations.hpp"
#include "drawing/png_encoder.hpp"
#include "figure.hpp"
#include "sample_pack.hpp"

namespace lumo::sample {
namespace {

struct named_sheet {
  std::string name;
  pose_for_frame pose_at;
  bool loops;
};

// States are marked as looping without a check, while an action loops only when its playback is
// "loop". The flag decides whether the last frame is also compared with the first.
std::vector<named_sheet> every_sheet() {
  std::vector<named_sheet> sheets;
  for (const state_animation& s : sample_states()) {
    sheets.push_back({std::string(s.state), s.pose_at, true});
  }
  for (const action_animation& a : sample_actions()) {
    sheets.push_back({std::string(a.id), a.pose_at, a.playback == "loop"});
  }
  return sheets;
}

// Drawing is the slow part, so each sheet is drawn once for all the tests.
const image& drawn(const named_sheet& sheet) {
  // The name is the whole key, so it must be unique across states and actions. A std::map leaves
  // its elements in place when others are added, so references handed out earlier stay valid.
  static std::map<std::string, image> cache;
  auto found = cache.find(sheet.name);
  if (found == cache.end()) found = cache.emplace(sheet.name, render_sheet(sheet.pose_at)).first;
  return found->second;
}

// The 256 × 256 pixels of frame k, row by row.
std::vector<std::uint8_t> frame_pixels(const image& sheet, int k) {
  std::vector<std::uint8_t> pixels;
  // Frame 6 sits in column 2 of row 1, so its left edge is at 512 and its top at 256.
  const int left = (k % 4) * frame_size;
  const int top = (k / 4) * frame_size;
  for (int y = top; y < top + frame_size; ++y) {
    const auto row = sheet.rgba.begin() + (static_cast<std::ptrdiff_t>(y) * sheet_size + left) * 4;
    pixels.insert(pixels.end(), row, row + frame_size * 4);
  }
  return pixels;
}

// Expects a frame cut out by frame_pixels, whose rows are frame_size wide, not a whole sheet.
std::uint8_t alpha(const std::vector<std::uint8_t>& frame, int x, int y) {
  return frame[static_cast<std::size_t>(y * frame_size + x) * 4 + 3];
}

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const named_sheet& sheet, std::ostream* out) { *out << sheet.name; }

class sample_sheet : public testing::TestWithParam<named_sheet> {};

TEST_P(sample_sheet, is_one_1024_square_rgba_picture) {
  const image& sheet = drawn(GetParam());
  EXPECT_EQ(sheet.width, 1024);
  EXPECT_EQ(sheet.height, 1024);
  EXPECT_EQ(sheet.rgba.size(), 1024u * 1024u * 4u);
}

TEST_P(sample_sheet, places_frame_k_at_column_k_mod_4_and_row_k_div_4) {
  const image& sheet = drawn(GetParam());
  for (int k = 0; k < frames_per_sheet; ++k) {
    // A canvas holding this frame alone gives the expected pixels, so a wrong offset or paint
    // spilling over from a neighbouring frame shows as a difference.
    canvas alone(frame_size, frame_size);
    draw_figure(alone, GetParam().pose_at(k));
    EXPECT_EQ(frame_pixels(sheet, k), alone.to_rgba8()) << "frame " << k;
  }
}

TEST_P(sample_sheet, every_frame_differs_from_the_next) {
  const image& sheet = drawn(GetParam());
  // A looping sheet also compares its last frame with frame 0, where playback wraps round. An
  // action played once never makes that step, so it may end as it began.
  const int last = GetParam().loops ? frames_per_sheet : frames_per_sheet - 1;
  for (int k = 0; k < last; ++k) {
    const int next = (k + 1) % frames_per_sheet;
    EXPECT_NE(frame_pixels(sheet, k), frame_pixels(sheet, next)) << "frames " << k << ", " << next;
  }
}

// A clear border keeps each frame from showing a sliver of its neighbour when the page scales
// the sheet.
TEST_P(sample_sheet, every_frame_has_a_fully_transparent_border) {
  const image& sheet = drawn(GetParam());
  constexpr int border = 4;
  for (int k = 0; k < frames_per_sheet; ++k) {
    const auto frame = frame_pixels(sheet, k);
    int opaque = 0;
    for (int y = 0; y < frame_size; ++y) {
      for (int x = 0; x < frame_size; ++x) {
        const bool edge =
            x < border || y < border || x >= frame_size - border || y >= frame_size - border;
        // Even the faintest alpha counts, so only columns and rows 4 to 251 may hold paint.
        if (edge && alpha(frame, x, y) != 0) ++opaque;
      }
    }
    EXPECT_EQ(opaque, 0) << "frame " << k;
  }
}

TEST_P(sample_sheet, keeps_the_figure_centred_with_its_feet_near_200) {
  const image& sheet = drawn(GetParam());
  for (int k = 0; k < frames_per_sheet; ++k) {
    const auto frame = frame_pixels(sheet, k);
    double weight = 0;
    double weighted_x = 0;
    int lowest = -1;
    for (int y = 0; y < frame_size; ++y) {
      for (int x = 0; x < frame_size; ++x) {
        const std::uint8_t a = alpha(frame, x, y);
        if (a < 128) continue;
        weight += a;
        weighted_x += static_cast<double>(a) * x;
        lowest = y;
      }
    }
    // Asks for more alpha than 5000 fully opaque pixels hold. It has to be an ASSERT, because
    // going on with a weight of zero would divide by zero below.
    ASSERT_GT(weight, 255.0 * 5000) << "frame " << k << " is nearly empty";
    EXPECT_NEAR(weighted_x / weight, 128, 16) << "frame " << k;
    EXPECT_NEAR(lowest, 202, 14) << "frame " << k;
  }
}

TEST_P(sample_sheet, encodes_as_a_small_8_bit_rgba_png_that_reads_back_unchanged) {
  const image& sheet = drawn(GetParam());
  const auto png = encode_png(sheet);
  ASSERT_TRUE(png.ok()) << png.error_text();
  const std::vector<std::uint8_t>& bytes = *png;
  EXPECT_LT(bytes.size(), 512u * 1024u);
  // The PNG signature, then the start of the IHDR chunk: its length of 13, then width and height
  // as big-endian numbers, where 0, 0, 4, 0 is 1024.
  const std::uint8_t header[] = {
      0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 'I', 'H',
      'D',  'R', 0,   0,   4,    0,    0,    0,    4, 0, 8, 6};  // bit depth 8, colour type RGBA
  ASSERT_GE(bytes.size(), sizeof header);
  EXPECT_EQ(std::memcmp(bytes.data(), header, sizeof header), 0);

  png_image reader{};
  reader.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&reader, bytes.data(), bytes.size()));
  reader.format = PNG_FORMAT_RGBA;
  // PNG_IMAGE_SIZE depends on the format, so the format must be set before the buffer is sized.
  std::vector<std::uint8_t> decoded(PNG_IMAGE_SIZE(reader));
  ASSERT_TRUE(png_image_finish_read(&reader, nullptr, decoded.data(), 0, nullptr));
  EXPECT_EQ(decoded, sheet.rgba);
}

INSTANTIATE_TEST_SUITE_P(sheets, sample_sheet, testing::ValuesIn(every_sheet()),
                         [](const testing::TestParamInfo<named_sheet>& info) {
                           // GoogleTest accepts only letters, digits and underscores here and no
                           // name twice, so state and action names must keep to that.
                           return info.param.name;
                         });

}  // namespace
}  // namespace lumo::sample
