#include "starter/template_sheet.hpp"

#include <gtest/gtest.h>

namespace lumo::tools {
namespace {

constexpr drawing::rgba figure = drawing::hex(0x336699);

std::array<std::uint8_t, 4> rgba_of(std::uint32_t rgb) {
  return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
          static_cast<std::uint8_t>(rgb), 255};
}

TEST(template_sheet, marks_every_cell_and_the_line_to_stand_on) {
  const drawing::image sheet = template_sheet(figure, false);
  ASSERT_EQ(sheet.width, 1024);
  ASSERT_EQ(sheet.height, 1024);
  const auto guide = rgba_of(0x8a94a6);
  const auto ground = rgba_of(0x4a9d6b);
  for (int frame = 0; frame < 16; ++frame) {
    SCOPED_TRACE(frame + 1);
    const int x = (frame % 4) * 256, y = (frame / 4) * 256;
    // The box the pet shows is the whole cell: its outline runs just inside the cell's edges,
    // which stay clear.
    EXPECT_EQ(sheet.pixel(x + 128, y + 4), guide);
    EXPECT_EQ(sheet.pixel(x + 4, y + 128), guide);
    EXPECT_EQ(sheet.pixel(x + 251, y + 128), guide);
    EXPECT_EQ(sheet.pixel(x + 128, y + 251), guide);
    for (const auto& [ex, ey] : {std::pair{128, 0}, {0, 128}, {255, 128}, {128, 255}, {0, 0}}) {
      EXPECT_EQ(sheet.pixel(x + ex, y + ey)[3], 0);
    }
    // The line to stand on, left of the figure, and the figure above it.
    EXPECT_EQ(sheet.pixel(x + 60, y + static_cast<int>(standing_line)), ground);
    EXPECT_EQ(sheet.pixel(x + 128, y + 170), rgba_of(0x336699));
    // Clear around the figure, so the desktop shows there.
    EXPECT_EQ(sheet.pixel(x + 40, y + 100)[3], 0);
  }
}

TEST(template_sheet, numbers_the_cells) {
  const drawing::image sheet = template_sheet(figure, false);
  const auto painted_in = [&](int frame, int width) {
    const int x = (frame % 4) * 256 + 10, y = (frame / 4) * 256 + 10;
    int painted = 0;
    for (int dy = 0; dy < 28; ++dy) {
      for (int dx = 0; dx < width; ++dx) painted += sheet.pixel(x + dx, y + dy)[3] > 0;
    }
    return painted;
  };
  // "1" lights two strokes, "8" all seven; "16" takes the width of two figures, "1" of one.
  EXPECT_GT(painted_in(7, 16), painted_in(0, 16) * 2);
  EXPECT_GT(painted_in(15, 40), painted_in(15, 16));
  EXPECT_EQ(painted_in(0, 40), painted_in(0, 16));
  EXPECT_GT(painted_in(0, 16), 0);
}

TEST(template_sheet, looks_right_on_the_walking_sheet) {
  const drawing::image plain = template_sheet(figure, false);
  const drawing::image walking = template_sheet(figure, true);
  const auto eye = rgba_of(0x22302a);
  // The eyes sit 15 pixels either side of the middle, or look 14 pixels to the right.
  const int eye_y = static_cast<int>(standing_line) - 52 - 12;
  EXPECT_EQ(plain.pixel(128 - 15, eye_y), eye);
  EXPECT_NE(walking.pixel(128 - 15, eye_y), eye);
  EXPECT_EQ(walking.pixel(128 + 15 + 14, eye_y), eye);
  EXPECT_NE(plain.pixel(128 + 15 + 14, eye_y), eye);
}

}  // namespace
}  // namespace lumo::tools
