/*
 * Measures how much of each frame is see-through by cutting it into blocks and counting those in
 * which every pixel is translucent. Frames must be at least one block wide, or the share would be
 * divided by zero.
 */
#include "check/translucency.hpp"

#include <algorithm>

#include "pack/pack_rules.hpp"

namespace lumo::tools {
namespace {

constexpr int block = 8;
// Below this alpha (90 % of 255) the desktop shows through plainly.
constexpr int nearly_opaque = 230;
constexpr int frames_per_row = static_cast<int>(pack::frames_per_row);

// Alpha 0 is left out: a clear background is meant to show the desktop.
bool translucent(std::uint8_t alpha) { return alpha > 0 && alpha < nearly_opaque; }

bool translucent_block(const drawing::image& sheet, int left, int top) {
  for (int y = top; y < top + block; ++y) {
    for (int x = left; x < left + block; ++x) {
      if (!translucent(sheet.pixel(x, y)[3])) return false;
    }
  }
  return true;
}

}  // namespace

translucent_areas find_translucent_areas(const drawing::image& sheet) {
  translucent_areas found;
  const int frame_side = sheet.width / frames_per_row;
  const int blocks_per_frame = (frame_side / block) * (frame_side / block);
  for (int frame = 0; frame < frames_per_row * frames_per_row; ++frame) {
    const int left = (frame % frames_per_row) * frame_side;
    const int top = (frame / frames_per_row) * frame_side;
    int count = 0;
    for (int y = top; y + block <= top + frame_side; y += block) {
      for (int x = left; x + block <= left + frame_side; x += block) {
        if (translucent_block(sheet, x, y)) ++count;
      }
    }
    const int percent = count * 100 / blocks_per_frame;
    // Compared in whole numbers, before percent loses its fraction. A 256-pixel frame has 32 × 32
    // = 1024 blocks, so 52 of them count (1040) and 51 do not (1020).
    if (count * 20 >= blocks_per_frame) {
      found.frames.push_back(frame + 1);
      found.largest_percent = std::max(found.largest_percent, percent);
    }
  }
  return found;
}

}  // namespace lumo::tools
