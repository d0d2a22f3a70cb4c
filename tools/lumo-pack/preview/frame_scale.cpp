#include "preview/frame_scale.hpp"

#include <algorithm>

#include "drawing/scale_square.hpp"
#include "pack/pack_rules.hpp"

namespace lumo::tools {

drawing::image scaled_frame(const drawing::image& sheet, int frame, int side) {
  const int row = static_cast<int>(pack::frames_per_row);
  const int cell = sheet.width / row;
  const std::size_t row_bytes = static_cast<std::size_t>(cell) * 4;
  const auto left = static_cast<std::size_t>((frame % row) * cell);
  const auto top = static_cast<std::size_t>((frame / row) * cell);
  std::vector<std::uint8_t> cut(row_bytes * cell);
  for (std::size_t y = 0; y < static_cast<std::size_t>(cell); ++y) {
    const auto from =
        sheet.rgba.begin() + static_cast<std::ptrdiff_t>(((top + y) * sheet.width + left) * 4);
    std::copy(from, from + static_cast<std::ptrdiff_t>(row_bytes),
              cut.begin() + static_cast<std::ptrdiff_t>(y * row_bytes));
  }
  return drawing::scale_square(cut, cell, side);
}

}  // namespace lumo::tools
