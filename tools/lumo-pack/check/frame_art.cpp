/*
 * Judges the frames of a decoded sheet by their alpha alone. The sheet is cut into equal square
 * cells, each cell is scanned once, and the answers are kept by frame, apart from one flag shared
 * by the whole sheet.
 */
#include "check/frame_art.hpp"

namespace lumo::tools {
namespace {

// The alpha from which the translucency warning counts a pixel as opaque.
constexpr std::uint8_t nearly_opaque = 230;
constexpr int row = static_cast<int>(pack::frames_per_row);

// The flags start at their defaults and flip at most once; `has_clear_pixel` is set here but never
// reset, so it gathers over the cells.
frame_art look_at_frame(const drawing::image& sheet, int left, int top, int side,
                        bool& has_clear_pixel) {
  frame_art art;
  for (int y = top; y < top + side; ++y) {
    const bool edge_row = y == top || y == top + side - 1;
    for (int x = left; x < left + side; ++x) {
      const std::uint8_t alpha =
          sheet.rgba[(static_cast<std::size_t>(y) * sheet.width + x) * 4 + 3];
      const bool drawn = alpha >= drawn_alpha;
      if (drawn) {
        art.empty = false;
      } else {
        has_clear_pixel = true;
      }
      // The two limits differ: alpha 100 on the ring touches the edge, yet breaks the opaque
      // border.
      if (edge_row || x == left || x == left + side - 1) {
        if (drawn) art.touches_edge = true;
        if (alpha < nearly_opaque) art.opaque_border = false;
      }
    }
  }
  return art;
}

}  // namespace

sheet_art look_at_frames(const drawing::image& sheet) {
  sheet_art art;
  // Taken from the width alone, so the sheet must be at least as tall as it is wide.
  const int side = sheet.width / row;
  for (int frame = 0; frame < row * row; ++frame) {
    art.frames[static_cast<std::size_t>(frame)] =
        look_at_frame(sheet, (frame % row) * side, (frame / row) * side, side, art.has_clear_pixel);
  }
  return art;
}

std::vector<int> frames_where(const sheet_art& art, bool frame_art::*property) {
  std::vector<int> frames;
  for (std::size_t i = 0; i < art.frames.size(); ++i) {
    if (art.frames[i].*property) frames.push_back(static_cast<int>(i) + 1);
  }
  return frames;
}

}  // namespace lumo::tools
