#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "drawing/image.hpp"
#include "pack/pack_rules.hpp"

namespace lumo::tools {

// Below this alpha (about 6 %) a pixel hardly shows on the desktop: it counts as clear. At or
// above it, the pixel is drawn.
inline constexpr std::uint8_t drawn_alpha = 16;

// What one frame of a sheet shows along its cell's edge and inside it.
struct frame_art {
  // No drawn pixel anywhere in the cell.
  bool empty = true;
  // A drawn pixel on the outermost ring of the cell: the art meets or crosses the edge.
  bool touches_edge = false;
  // Every pixel of that ring nearly opaque, as a filled background is.
  bool opaque_border = true;
};

struct sheet_art {
  // Whether any pixel of the whole sheet is clear.
  bool has_clear_pixel = false;
  std::array<frame_art, pack::frames_per_sheet> frames;
};

// Looks at every cell of a decoded sheet of 4 × 4 frames.
sheet_art look_at_frames(const drawing::image& sheet);

// The frames, numbered from 1, of which `property` holds.
std::vector<int> frames_where(const sheet_art& art, bool frame_art::*property);

}  // namespace lumo::tools
