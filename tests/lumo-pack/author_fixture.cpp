/*
 * Draws the sheets that the pack tool's tests feed in, encodes them as PNG, and reads back the
 * text that the tool prints. A picture starts in frames_image, which fills whole cells;
 * figures_image clears the margins of that result, and paint_rect can draw over either before
 * sheet_png encodes it. The two text helpers stand apart: end_of works out a position that a
 * report should name, and has_lines_in_order looks for expected lines in a report.
 */
#include "author_fixture.hpp"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "drawing/png_encoder.hpp"

namespace lumo::tools::testing {

drawing::image frames_image(const std::array<std::uint32_t, 16>& colours) {
  drawing::image picture{1024, 1024, std::vector<std::uint8_t>(1024 * 1024 * 4)};
  for (int y = 0; y < 1024; ++y) {
    for (int x = 0; x < 1024; ++x) {
      // Cells count row by row from the top left: pixel (300, 600) lies in column 1 of row 2 and
      // takes colours[9].
      const std::uint32_t colour = colours[static_cast<std::size_t>((y / 256) * 4 + x / 256)];
      std::uint8_t* px = &picture.rgba[(static_cast<std::size_t>(y) * 1024 + x) * 4];
      // Shifts of 24, 16, 8 and 0 store red, green, blue, alpha in that order.
      for (int c = 0; c < 4; ++c) px[c] = static_cast<std::uint8_t>(colour >> (24 - 8 * c));
    }
  }
  return picture;
}

drawing::image figures_image(const std::array<std::uint32_t, 16>& colours) {
  drawing::image picture = frames_image(colours);
  for (int y = 0; y < 1024; ++y) {
    for (int x = 0; x < 1024; ++x) {
      const int in_x = x % 256, in_y = y % 256;
      // With figure_from at 64 the figure covers 64 to 191 each way, 128 × 128 pixels or a quarter
      // of the cell.
      if (in_x >= figure_from && in_x < 256 - figure_from && in_y >= figure_from &&
          in_y < 256 - figure_from) {
        continue;
      }
      std::fill_n(&picture.rgba[(static_cast<std::size_t>(y) * 1024 + x) * 4], 4, 0);
    }
  }
  return picture;
}

void paint_rect(drawing::image& picture, int left, int top, int right, int bottom,
                std::uint32_t colour) {
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      std::uint8_t* px = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
      for (int c = 0; c < 4; ++c) px[c] = static_cast<std::uint8_t>(colour >> (24 - 8 * c));
    }
  }
}

std::string sheet_png(const drawing::image& picture) {
  const auto png = drawing::encode_png(picture);
  if (!png) throw std::runtime_error(png.error_text());
  return std::string(png->begin(), png->end());
}

std::string sheet_png(std::uint32_t colour) {
  // Lives as long as the process, so a colour is drawn and encoded once however many tests ask for
  // it.
  static std::map<std::uint32_t, std::string> made;
  auto found = made.find(colour);
  if (found == made.end()) {
    std::array<std::uint32_t, 16> colours;
    colours.fill(colour);
    found = made.emplace(colour, sheet_png(figures_image(colours))).first;
  }
  return found->second;
}

std::string end_of(const std::string& text, const std::string& value) {
  // `value` must occur in `text`. Columns count bytes from 1, so the result names the last byte of
  // `value`: in {"a":1} the 1 ends at column 6.
  const std::size_t end = text.find(value) + value.size();
  std::size_t line = 1, column = 0;
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 0;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + " column " + std::to_string(column);
}

bool has_lines_in_order(const std::string& text, const std::vector<std::string>& wanted) {
  std::istringstream lines(text);
  std::string line;
  std::size_t next = 0;
  // Other lines may stand between the wanted ones. A line wanted twice must occur twice, since a
  // match uses up its line.
  while (next < wanted.size() && std::getline(lines, line)) {
    if (line == wanted[next]) ++next;
  }
  return next == wanted.size();
}

}  // namespace lumo::tools::testing
